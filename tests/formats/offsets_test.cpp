// The record tables of src/formats against the records as C structs, written out by hand from the
// files' documentation (WWIV's own field names where it has them): each struct's offsets are
// checked at compile time, then each table field against the struct.
#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <string>

#include "formats/vbbs/channels_cfg.h"
#include "formats/vbbs/ctrlpanl_cfg.h"
#include "formats/vbbs/database_cfg.h"
#include "formats/vbbs/database_dat.h"
#include "formats/vbbs/doors_cfg.h"
#include "formats/vbbs/main_cfg.h"
#include "formats/vbbs/nethost_cfg.h"
#include "formats/vbbs/secure_cfg.h"
#include "formats/vbbs/syspaths_cfg.h"
#include "formats/vbbs/text_list.h"
#include "formats/vbbs/textsect_cfg.h"
#include "formats/vbbs/userfile_dat.h"
#include "formats/vbbs/vote_cfg.h"
#include "formats/vbbs/vote_dat.h"
#include "formats/wwiv/bbsdata_net.h"
#include "formats/wwiv/chains_dat.h"
#include "formats/wwiv/config_dat.h"
#include "formats/wwiv/dir_listing.h"
#include "formats/wwiv/dirs_dat.h"
#include "formats/wwiv/ext_file.h"
#include "formats/wwiv/gfile_dat.h"
#include "formats/wwiv/gfl_list.h"
#include "formats/wwiv/message_blocks.h"
#include "formats/wwiv/message_index.h"
#include "formats/wwiv/networks_dat.h"
#include "formats/wwiv/subs_dat.h"
#include "formats/wwiv/user_lst.h"
#include "formats/wwiv/voting_dat.h"

namespace pelorin {
namespace {

using U8 = unsigned char;

#pragma pack(push, 1)

// WWIV user.lst before 4.22: 700 bytes (832 with fields past these).
struct WwivUserOld {
  // Numbers wider than a byte are declared as U8 arrays, here and in the structs below, so sizeof
  // gives the width in the file whatever the host's integer sizes and alignment are.
  char name[31];
  char realname[21];
  // The number in a gap's name is its own offset: name and realname fill 31 + 21 = 52 bytes. When
  // a member changes size, the names of the gaps after it have to follow, or they mislead the next
  // reader.
  U8 gap52[7];
  char phone[13];
  char pw[9];
  U8 gap81[309];
  U8 screenlines;
  U8 sl;
  U8 gap392;
  U8 exempt;
  U8 gap394[8];
  // One byte per voting question. The array runs from 402 to 421, and the user record test uses
  // both ends to check how a slot number becomes an offset.
  U8 votes[20];
  U8 gap422[8];
  U8 forwardusr[2];
  U8 forwardsys[2];
  U8 gap434[10];
  U8 ar[2];
  U8 gap446[12];
  U8 logons[2];
  U8 gap460[4];
  U8 uk[4];
  U8 dk[4];
  U8 gap472[148];
  U8 sysstatus;
  U8 gap621[35];
  // In this layout the date comes near the end of the record, after the forwarding address and the
  // logon count; in the later layout it comes before both. One layout can't be had from the other
  // by adding a constant.
  U8 month;
  U8 day;
  U8 year;
  U8 rest[41];
};
// The size alone would not catch two gaps that are wrong by opposite amounts, so offsets after the
// gaps are asserted as well. A failure then points to the stretch of members between the last good
// offset and the first bad one.
static_assert(sizeof(WwivUserOld) == 700);
static_assert(offsetof(WwivUserOld, phone) == 59 && offsetof(WwivUserOld, pw) == 72);
static_assert(offsetof(WwivUserOld, screenlines) == 390 && offsetof(WwivUserOld, exempt) == 393);
static_assert(offsetof(WwivUserOld, votes) == 402 && offsetof(WwivUserOld, forwardusr) == 430);
static_assert(offsetof(WwivUserOld, ar) == 444 && offsetof(WwivUserOld, logons) == 458);
static_assert(offsetof(WwivUserOld, uk) == 464 && offsetof(WwivUserOld, dk) == 468);
static_assert(offsetof(WwivUserOld, sysstatus) == 620 && offsetof(WwivUserOld, month) == 656);

// WWIV user.lst from 4.22 on: 1024 bytes or more.
struct WwivUserNew {
  char name[31];
  char realname[21];
  U8 gap52[7];
  char phone[13];
  // The layouts agree up to the end of phone at byte 72. From here they part: the password moves
  // from 72 to 165.
  U8 gap72[93];
  char pw[9];
  U8 gap174[402];
  // This byte has no counterpart in WwivUserOld, which is why the test checks it on its own and
  // not in the list shared by both layouts.
  U8 inact;
  U8 gap577[4];
  U8 screenlines;
  U8 gap582[2];
  U8 sl;
  U8 gap585;
  U8 exempt;
  U8 gap587[20];
  // The same 20 slots as in the early layout, now from 607 to 626.
  U8 votes[20];
  U8 gap627[3];
  U8 month;
  U8 day;
  U8 year;
  U8 gap633[55];
  U8 forwardusr[2];
  U8 forwardsys[2];
  U8 gap692[14];
  U8 ar[2];
  U8 gap708[12];
  U8 logons[2];
  U8 gap722[66];
  U8 uk[4];
  U8 dk[4];
  U8 gap796[4];
  U8 sysstatus;
  U8 rest[223];
};
// 1024 is the smallest record of this layout. The trailing rest member exists to reach that size,
// so a field named out of it must be taken off its length.
static_assert(sizeof(WwivUserNew) == 1024);
static_assert(offsetof(WwivUserNew, pw) == 165 && offsetof(WwivUserNew, inact) == 576);
static_assert(offsetof(WwivUserNew, screenlines) == 581 && offsetof(WwivUserNew, sl) == 584);
static_assert(offsetof(WwivUserNew, votes) == 607 && offsetof(WwivUserNew, month) == 630);
static_assert(offsetof(WwivUserNew, forwardusr) == 688 && offsetof(WwivUserNew, ar) == 706);
static_assert(offsetof(WwivUserNew, logons) == 720 && offsetof(WwivUserNew, uk) == 788);
static_assert(offsetof(WwivUserNew, sysstatus) == 800);

// VBBS userfile.dat: 370 bytes.
struct VbbsUser {
  // Members named blanks, with their offset, are stretches of the record that the user record test
  // does not list. They are still held in place, because the listed fields on either side have
  // fixed offsets.
  char blanks0[16];
  char user_name[16];
  char real_name[32];
  char blanks64[68];
  char phone[12];
  char blanks144[12];
  char password[8];
  char blanks164[32];
  char uploaded_k[16];
  char downloaded_k[16];
  char blanks228[64];
  // User and node are two separate words at 292 and 294, and the flag has_mail_address sits apart
  // from them at 320.
  U8 mail_user[2];
  U8 mail_node[2];
  char blanks296[11];
  U8 not_exempt;
  char sysstatus_letter;
  U8 screen_lines;
  char blanks310[3];
  U8 zero_before_date;
  // Called first and second because the struct does not commit itself to which of the two is the
  // month. The year follows as a 16-bit word at 316.
  U8 date_first;
  U8 date_second;
  U8 date_year[2];
  U8 ar;
  U8 zero_after_ar;
  U8 has_mail_address;
  char blanks321[3];
  // Twenty-six one-byte positions, from 324 to 349, directly followed by the security level at
  // 350.
  char flag_letters[26];
  U8 security_level[2];
  char blanks352[6];
  U8 level_limit[2];
  U8 zero_after_level_limit[2];
  U8 logons[4];
  U8 zero_after_logons[4];
};
// The asserts name the fields that follow long runs of blanks, where a miscounted width is most
// likely. The remaining offsets follow by adding up the members between them.
static_assert(sizeof(VbbsUser) == 370);
static_assert(offsetof(VbbsUser, user_name) == 16 && offsetof(VbbsUser, phone) == 132);
static_assert(offsetof(VbbsUser, uploaded_k) == 196 && offsetof(VbbsUser, mail_user) == 292);
static_assert(offsetof(VbbsUser, not_exempt) == 307 && offsetof(VbbsUser, date_year) == 316);
static_assert(offsetof(VbbsUser, flag_letters) == 324 && offsetof(VbbsUser, level_limit) == 358);
static_assert(offsetof(VbbsUser, logons) == 362);

// WWIV subs.dat (subboardrec): 63 bytes.
struct WwivSub {
  // The name takes 41 bytes and the file name 9, so the one-byte key lies at 50 and the read level
  // at 51.
  char name[41];
  char filename[9];
  U8 key;
  U8 readsl;
  U8 postsl;
  U8 anony;
  U8 age;
  U8 maxmsgs[2];
  U8 ar[2];
  U8 storage_type[2];
  U8 type[2];
};
// The last word, type, starts at 61 and ends the record at 63, so nothing is left over after it.
static_assert(sizeof(WwivSub) == 63);
static_assert(offsetof(WwivSub, filename) == 41 && offsetof(WwivSub, readsl) == 51);
static_assert(offsetof(WwivSub, age) == 54 && offsetof(WwivSub, ar) == 57);
static_assert(offsetof(WwivSub, type) == 61);

// WWIV message index entry (postrec / mailrec): 100 bytes.
struct WwivPost {
  // One struct serves two tables in the tests: the ordinary index entry, and the header record at
  // the start of a .SUB, which has the same 100 bytes but uses one of them differently.
  char title[81];
  U8 anony;
  U8 status;
  U8 fromsys[2];
  U8 fromuser[2];  // in a .SUB's header record: the post count
  U8 tosys[2];
  U8 touser[2];
  U8 daten[4];
  // A one-byte kind at 95 is followed by a four-byte reference at 96. The two together end the
  // record at 100.
  U8 storage_type;
  U8 stored_as[4];
};
static_assert(sizeof(WwivPost) == 100);
static_assert(offsetof(WwivPost, fromuser) == 85 && offsetof(WwivPost, tosys) == 87);
static_assert(offsetof(WwivPost, storage_type) == 95 && offsetof(WwivPost, stored_as) == 96);

// VBBS database.cfg: 185 bytes.
struct VbbsDatabase {
  // Name, path and title are 8 + 32 + 32 = 72 bytes, which puts the two words after them at 72 and
  // 74 and the kind letter at 76.
  char name[8];
  char path[32];
  char title[32];
  U8 mail_flag[2];
  U8 number[2];
  char kind;
  U8 max_items[2];
  U8 read_level[2];
  U8 post_level[2];
  U8 restrictions;
  U8 minimum_age;
  U8 wwivnet_sub_type[4];
  // The two sub types are 36 bytes apart, at 85 and 121: four bytes of the first and these 32. A
  // change to this width would move the WWIVlink type and everything after it.
  U8 nuls_between_sub_types[32];
  U8 wwivlink_sub_type[4];
  U8 active[2];
  U8 trailing_nuls[58];
};
static_assert(sizeof(VbbsDatabase) == 185);
static_assert(offsetof(VbbsDatabase, kind) == 76 && offsetof(VbbsDatabase, restrictions) == 83);
static_assert(offsetof(VbbsDatabase, wwivlink_sub_type) == 121);

// VBBS database .DAT header: 181 bytes.
struct VbbsMessageHeader {
  // User numbers take four bytes in this record, while the node numbers further down take two.
  // Members named for spaces or zeros are fields in their own right here and are compared with the
  // table too.
  U8 sender_user[4];
  U8 recipient_user[4];
  char sender_name[16];
  char spaces_after_sender_name[16];
  U8 origin_node[2];
  U8 destination_node[2];
  char spaces_after_destination_node[16];
  char title[64];
  U8 zero_after_title[2];
  char date[16];
  char time[5];
  U8 zero_after_time[2];
  U8 file_size[4];
  // Twelve bytes from 153 to 164, enough for a DOS name such as an eight-letter stem, a dot and a
  // three-letter extension, with no room for a terminating NUL.
  char file_name[12];
  U8 network_code[2];
  U8 downloads[4];
  U8 mail_number[2];
  // The position and length of the text close the record, at 173 and 177, four bytes each, so the
  // header is 181 bytes long.
  U8 text_position[4];
  U8 text_length[4];
};
static_assert(sizeof(VbbsMessageHeader) == 181);
static_assert(offsetof(VbbsMessageHeader, title) == 60 && offsetof(VbbsMessageHeader, date) == 126);
static_assert(offsetof(VbbsMessageHeader, file_name) == 153);
static_assert(offsetof(VbbsMessageHeader, text_position) == 173);

// WWIV dirs.dat (directoryrec): 141 bytes.
struct WwivDirectory {
  // The three texts take 41 + 9 + 81 = 131 bytes, and the numeric members start right there with
  // dsl.
  char name[41];
  char filename[9];
  char dpath[81];
  U8 dsl;
  U8 age;
  U8 dar[2];
  U8 maxfiles[2];
  U8 mask[2];
  U8 type[2];
};
static_assert(sizeof(WwivDirectory) == 141);
static_assert(offsetof(WwivDirectory, dpath) == 50 && offsetof(WwivDirectory, dsl) == 131);
static_assert(offsetof(WwivDirectory, maxfiles) == 135);

// WWIV .DIR listing entry (uploadsrec): 144 bytes; the header record keeps the count in numbytes.
struct WwivUpload {
  // The four texts take 13 + 59 + 9 + 46 = 127 bytes. The single unused byte after them brings
  // numdloads to 128.
  char filename[13];
  char description[59];
  char date[9];
  char upby[46];
  U8 unused_filetype;
  U8 numdloads[2];
  U8 ownersys[2];
  U8 ownerusr[2];
  U8 mask[2];
  U8 daten[4];
  // At 140 in both uses of the record: the size of a file in an ordinary entry, the number of
  // entries in the header. The test therefore checks two table fields against this one member.
  U8 numbytes[4];
};
static_assert(sizeof(WwivUpload) == 144);
static_assert(offsetof(WwivUpload, upby) == 81 && offsetof(WwivUpload, numdloads) == 128);
static_assert(offsetof(WwivUpload, numbytes) == 140);

// WWIV gfile.dat (gfiledirrec): 56 bytes; a .GFL entry (gfilerec): 98 bytes.
struct WwivGfileDir {
  // The first two members have the same widths as in subs.dat and dirs.dat, 41 and 9, but here the
  // security level follows at once at 50.
  char name[41];
  char filename[9];
  U8 sl;
  U8 age;
  U8 maxfiles[2];
  U8 ar[2];
};
static_assert(sizeof(WwivGfileDir) == 56 && offsetof(WwivGfileDir, sl) == 50);
struct WwivGfile {
  // The description has 81 bytes here, where an upload's has 59, and it comes before the file name
  // and not after it.
  char description[81];
  char filename[13];
  U8 daten[4];
};
static_assert(sizeof(WwivGfile) == 98 && offsetof(WwivGfile, filename) == 81);

// VBBS textsect.cfg: 67 bytes; a TEXTn.DAT entry: 44 bytes.
struct VbbsTextSection {
  // Name and folder fill 64 bytes, the security word two more, and the blank is the 67th and last
  // byte.
  char name[32];
  char folder[32];
  U8 security[2];
  char blank;
};
static_assert(sizeof(VbbsTextSection) == 67 && offsetof(VbbsTextSection, security) == 64);
struct VbbsTextEntry {
  // An entry has no number, date or size, just the two texts of 32 and 12 bytes.
  char description[32];
  char file_name[12];
};
static_assert(sizeof(VbbsTextEntry) == 44 && offsetof(VbbsTextEntry, file_name) == 32);

// WWIV voting.dat (votingrec): a question, its answer count, 20 responses of 83 bytes.
struct WwivResponse {
  // The count after each text makes the step from one response to the next 83 bytes, although the
  // text itself is 81.
  char response[81];
  U8 numresponses[2];
};
struct WwivVoting {
  char question[81];
  U8 numanswers;
  WwivResponse responses[20];
};
// The total is 81 + 1 + 20 * 83 = 1742, and the first response starts after the question and the
// count, at 82.
static_assert(sizeof(WwivVoting) == 1742 && offsetof(WwivVoting, responses) == 82);

// VBBS vote.cfg: 546 bytes; VOTEn.DAT: a 16-bit choice per user.
struct VbbsQuestion {
  // VBBS has room for eight answers of 60 bytes where WWIV has 20 of 81, so neither the number nor
  // the width carries over. The record is 64 + 2 + 8 * 60 = 546 bytes.
  char question[64];
  U8 answer_count[2];
  char answers[8][60];
};
static_assert(sizeof(VbbsQuestion) == 546 && offsetof(VbbsQuestion, answers) == 66);

// VBBS syspaths.cfg: eight folders of 40 bytes.
struct VbbsSysPaths {
  // Every folder has the same width, so the order of the members is what matters: the n-th starts
  // at (n - 1) * 40, and database, the eighth, at 280. Swapping two of them would still give the
  // right size.
  char home[40];
  char scripts[40];
  char data[40];
  char network[40];
  char text[40];
  char control[40];
  char temp[40];
  char database[40];
};
static_assert(sizeof(VbbsSysPaths) == 320 && offsetof(VbbsSysPaths, database) == 280);

// WWIV .EXT extended descriptions (ext_desc_type): a 15-byte head, then len bytes of text.
struct WwivExtHead {
  // The text is not a member because its length varies from record to record. The next head starts
  // 15 + len bytes after this one.
  char name[13];
  U8 len[2];
};
static_assert(sizeof(WwivExtHead) == 15 && offsetof(WwivExtHead, len) == 13);

// WWIV config.dat (configrec): the first 5660 bytes, as far as the conversion reads them. The
// level table holds a 14-byte entry per security level; the conversion reads its first word.
struct WwivLevel {
  // The table is stepped through by the whole 14 bytes, though just this first word is read.
  // Without rest the entries after the first would be looked for in the wrong place.
  U8 limit[2];
  U8 rest[12];
};
struct WwivConfig {
  // From the two passwords at 0 and 21, four folders of 81 bytes follow at 42, 123, 204 and 285.
  // The single ramdrive byte then makes tempdir start at 367 and not at 366.
  char newuserpw[21];
  char systempw[21];
  char msgsdir[81];
  char gfilesdir[81];
  char datadir[81];
  char dloadsdir[81];
  U8 ramdrive;
  char tempdir[81];
  U8 gap448[84];
  char modem_init[51];
  U8 gap583[189];
  char systemname[51];
  char systemphone[13];
  char sysopname[51];
  U8 gap887[51];
  U8 newusersl;
  U8 gap939[12];
  U8 primaryport;
  U8 gap952[2];
  // This word ends at 956, which the test takes as the least a config.dat must hold. The fields
  // after it, among them the baud rates, the level table and the user record length, lie beyond
  // that minimum.
  U8 systemnumber[2];
  U8 baudrate[5][2];  // indexed by port number
  U8 gap966[22];
  U8 req_ratio[4];
  U8 gap992[4];
  // Indexed directly by the security level, so it needs an entry for each value of a byte, 0 to
  // 255. It takes 256 * 14 = 3584 bytes, from 996 up to the gap at 4580.
  WwivLevel sl[256];
  U8 gap4580[733];
  U8 userreclen[2];
  U8 rest[345];
};
// The config size is that of the part described here; the trailing rest member makes up the
// difference between the end of userreclen at 5315 and 5660.
static_assert(sizeof(WwivLevel) == 14 && sizeof(WwivConfig) == 5660);
static_assert(offsetof(WwivConfig, datadir) == 204 && offsetof(WwivConfig, tempdir) == 367);
static_assert(offsetof(WwivConfig, modem_init) == 532 && offsetof(WwivConfig, systemname) == 772);
static_assert(offsetof(WwivConfig, sysopname) == 836 && offsetof(WwivConfig, newusersl) == 938);
static_assert(offsetof(WwivConfig, primaryport) == 951 &&
              offsetof(WwivConfig, systemnumber) == 954);
static_assert(offsetof(WwivConfig, baudrate) == 956 && offsetof(WwivConfig, req_ratio) == 988);
static_assert(offsetof(WwivConfig, sl) == 996 && offsetof(WwivConfig, userreclen) == 5313);

// WWIV chains.dat (chainfilerec): 166 bytes.
struct WwivChain {
  // Both texts are 81 bytes, which puts the security level at 162.
  char filename[81];
  char description[81];
  U8 sl;
  U8 ansir;
  U8 ar[2];
};
static_assert(sizeof(WwivChain) == 166 && offsetof(WwivChain, sl) == 162);

// WWIV bbsdata.net (net_system_list_rec): 68 bytes; forsys is the node the board calls.
struct WwivNetSystem {
  // The widths up to the group byte add up to 2 + 13 + 40 = 55, so the words after it lie at even
  // offsets, with forsys at 60.
  U8 sysnum[2];
  char phone[13];
  char name[40];
  U8 group;
  U8 speed[2];
  U8 other[2];
  U8 forsys[2];
  U8 numhops[2];
  U8 xx[4];
};
static_assert(sizeof(WwivNetSystem) == 68 && offsetof(WwivNetSystem, forsys) == 60);

// WWIV networks.dat (net_networks_rec): 100 bytes, one per network the board is in.
struct WwivNetworkRecord {
  // This one byte in front makes every later member start one further on: name at 1, dir at 17,
  // sysnum at 86.
  U8 type;
  char name[16];
  char dir[69];
  U8 sysnum[2];
  U8 padding[12];
};
static_assert(sizeof(WwivNetworkRecord) == 100);
static_assert(offsetof(WwivNetworkRecord, name) == 1 && offsetof(WwivNetworkRecord, dir) == 17 &&
              offsetof(WwivNetworkRecord, sysnum) == 86 &&
              offsetof(WwivNetworkRecord, padding) == 88);

// VBBS main.cfg: 268 bytes.
struct VbbsMain {
  // Members named by their position, such as word_after_pause_text, are known by where they lie
  // and not by a meaning. They are kept as separate members so that a field that follows has a
  // checked offset.
  char board_name[40];
  char sysop_name[16];
  U8 start_value[4];
  U8 new_user_level[2];
  U8 new_user_level_limit[2];
  char start_script[12];
  U8 word_after_start_script[2];
  char pause_text[24];
  U8 word_after_pause_text[2];
  char zero_digits[12];
  U8 word_after_zero_digits[2];
  char hub_phone[32];
  // Times take five bytes and dates six, packed without separators: 150, 155, 161 and 166. The
  // blanks after them start at 172.
  char first_time[5];
  char first_date[6];
  char second_time[5];
  char second_date[6];
  char spaces_after_dates[12];
  char new_user_password[8];
  U8 word_after_new_user_password[2];
  char third_date[6];
  // Three words as an array of byte pairs, so sizeof one element is 2 and the tests can step
  // through them at 200, 202 and 204.
  U8 words_after_third_date[3][2];
  char terminal_batch[12];
  U8 words_after_terminal_batch[3][2];
  char system_password[16];
  char spaces_after_system_password[16];
  U8 trailing_nuls[12];
};
// The asserts below cover each stretch in turn, since with this many short members a wrong width
// in one could be hidden by another in the total of 268.
static_assert(sizeof(VbbsMain) == 268);
static_assert(offsetof(VbbsMain, start_value) == 56 && offsetof(VbbsMain, start_script) == 64);
static_assert(offsetof(VbbsMain, pause_text) == 78 && offsetof(VbbsMain, zero_digits) == 104);
static_assert(offsetof(VbbsMain, hub_phone) == 118 && offsetof(VbbsMain, first_time) == 150);
static_assert(offsetof(VbbsMain, spaces_after_dates) == 172 &&
              offsetof(VbbsMain, new_user_password) == 184);
static_assert(offsetof(VbbsMain, third_date) == 194 &&
              offsetof(VbbsMain, words_after_third_date) == 200);
static_assert(offsetof(VbbsMain, terminal_batch) == 206 &&
              offsetof(VbbsMain, words_after_terminal_batch) == 218);
static_assert(offsetof(VbbsMain, system_password) == 224 &&
              offsetof(VbbsMain, trailing_nuls) == 256);

// VBBS channels.cfg: 64 bytes.
struct VbbsChannel {
  // Forty bytes here, against 51 for the same setting in config.dat, so a long string does not fit
  // unchanged.
  char modem_init[40];
  U8 baud_rate[4];
  U8 words_after_baud_rate[2][2];
  U8 port[2];
  U8 word_after_port[2];
  U8 base_address[2];
  U8 interrupt[2];
  char trailing_spaces[8];
};
static_assert(sizeof(VbbsChannel) == 64 && offsetof(VbbsChannel, port) == 48);
static_assert(offsetof(VbbsChannel, base_address) == 52 &&
              offsetof(VbbsChannel, trailing_spaces) == 56);

// VBBS secure.cfg: 56 bytes.
struct VbbsSecure {
  // Six words fill the first 12 bytes, and the four-byte ratio follows them. The last four words
  // start at 48, after the ratio and 32 spaces.
  U8 leading_words[6][2];
  U8 ratio[4];
  char spaces_after_ratio[32];
  U8 trailing_words[4][2];
};
static_assert(sizeof(VbbsSecure) == 56 && offsetof(VbbsSecure, ratio) == 12);
static_assert(offsetof(VbbsSecure, trailing_words) == 48);

// VBBS nethost.cfg: 194 bytes.
struct VbbsNetHost {
  // Two times of five bytes and three words make 16 bytes, where the phone number starts.
  char start_time[5];
  char end_time[5];
  U8 words_after_times[3][2];
  char hub_phone[32];
  char spaces_after_hub_phone[12];
  U8 net_node[2];
  U8 net_host[2];
  char spaces_after_net_host[12];
  char net_data_dir[32];
  char spaces_after_net_data_dir[12];
  // An odd length, 23 bytes from 120, so the words after it sit at odd offsets: start_value is at
  // 143. This is a record that would be padded differently if it were declared with real 16-bit
  // integers and no packing.
  U8 nuls_after_net_data_dir[23];
  U8 start_value[2];
  U8 nuls_after_start_value[14];
  // One letter at 159, followed by the link's node at 160 and its folder at 162, which ends the
  // record at 194.
  char letter_before_link;
  U8 link_node[2];
  char link_data_dir[32];
};
static_assert(sizeof(VbbsNetHost) == 194 && offsetof(VbbsNetHost, hub_phone) == 16);
static_assert(offsetof(VbbsNetHost, net_node) == 60 && offsetof(VbbsNetHost, net_data_dir) == 76);
static_assert(offsetof(VbbsNetHost, nuls_after_net_data_dir) == 120 &&
              offsetof(VbbsNetHost, start_value) == 143);
static_assert(offsetof(VbbsNetHost, letter_before_link) == 159 &&
              offsetof(VbbsNetHost, link_node) == 160 &&
              offsetof(VbbsNetHost, link_data_dir) == 162);

// VBBS ctrlpanl.cfg: ten entries of a label and a command line.
struct VbbsPanelEntry {
  char label[16];
  char command[60];
};
struct VbbsControlPanel {
  // Entries lie back to back with nothing before or after them: 10 * 76 = 760 bytes.
  VbbsPanelEntry entries[10];
};
static_assert(sizeof(VbbsPanelEntry) == 76 && sizeof(VbbsControlPanel) == 760);

// VBBS doors.cfg: 74 bytes.
struct VbbsDoor {
  // Two texts of 32 bytes, then the level at 64 and eight spaces that bring the record to 74.
  char description[32];
  char command[32];
  U8 level[2];
  char trailing_spaces[8];
};
static_assert(sizeof(VbbsDoor) == 74 && offsetof(VbbsDoor, level) == 64);

#pragma pack(pop)

// One row of a test: the field as the program's table has it, next to the offset and width from
// the struct. The last two members must stay last and in this order, because AT and ELEM each
// expand to exactly these two initialisers.
struct Expected {
  const char* name;
  Field field;
  std::size_t offset;
  std::size_t width;
};

// The comma in the expansion is intended: one use fills both offset and width of an Expected.
// sizeof(S::member) needs no object, as its operand is not evaluated.
#define AT(S, member) offsetof(S, member), sizeof(S::member)

// Compares the record size and then each listed field with the struct. It sees what the caller
// lists and nothing more, so a field newly added to a table must get a row in its test. An empty
// list checks the size alone.
void ExpectAll(const char* record, int table_size, std::size_t struct_size,
               std::initializer_list<Expected> fields) {
  // EXPECT and not ASSERT, so a wrong size does not hide which fields are off. The record name in
  // the message tells apart the many calls that share this line.
  EXPECT_EQ(static_cast<std::size_t>(table_size), struct_size) << record;
  for (const Expected& e : fields) {
    EXPECT_EQ(static_cast<std::size_t>(e.field.offset), e.offset) << record << " " << e.name;
    // Checked apart from the offset: a field can start in the right place and still take in a
    // neighbour's bytes, or lose its own last ones.
    EXPECT_EQ(static_cast<std::size_t>(e.field.width), e.width) << record << " " << e.name;
  }
}

// Runs the same list of fields over both layouts, with the expected offsets taken from the struct
// that belongs to the layout in hand. Whatever exists in one layout alone is checked after the
// loop.
TEST(Offsets, WwivUserRecordsInBothLayouts) {
  for (const auto* layout : {&wwiv_user::kOldLayout, &wwiv_user::kNewLayout}) {
    // The layout is recognised by its address, so the loop has to go over pointers to the two
    // tables and not over copies.
    const bool old = layout == &wwiv_user::kOldLayout;
    const auto& l = *layout;
    // The tables read one byte of ar (its low byte) and the first vote byte.
#define USER(member, width)                                                                        \
  Expected{#member, l.member, old ? offsetof(WwivUserOld, member) : offsetof(WwivUserNew, member), \
           width}
    // The USER macro uses one name for three things: the message, the layout's member and the
    // struct's member. All three must therefore agree. Widths are written by hand because for ar
    // and votes the table's width is smaller than the struct's member.
    ExpectAll(old ? "user.lst (early)" : "user.lst (4.22+)",
              old ? wwiv_user::kSize : wwiv_user::kNewLayoutSize,
              old ? sizeof(WwivUserOld) : sizeof(WwivUserNew),
              {USER(name, 31), USER(realname, 21), USER(phone, 13), USER(pw, 9),
               USER(screenlines, 1), USER(sl, 1), USER(exempt, 1), USER(votes, 1),
               USER(forwardusr, 2), USER(forwardsys, 2), USER(ar, 1), USER(logons, 2), USER(uk, 4),
               USER(dk, 4), USER(sysstatus, 1), USER(month, 1), USER(day, 1), USER(year, 1)});
#undef USER
  }
  // Just the offset is compared here, 576 in the later record.
  EXPECT_EQ(static_cast<std::size_t>(wwiv_user::kNewInactive.offset), offsetof(WwivUserNew, inact));
  // The size of the votes array is also the number of slots, since each slot is one byte.
  EXPECT_EQ(wwiv_user::kVoteSlots, sizeof(WwivUserOld::votes));
  // Slot k's choice is the k-th byte of votes.
  EXPECT_EQ(wwiv_user::VoteField(wwiv_user::kOldLayout, 1).offset, 402);
  // The last slot is 402 + 19 = 421, still inside votes; slots are counted from 1. In the later
  // layout the same slot is 607 + 19 = 626.
  EXPECT_EQ(wwiv_user::VoteField(wwiv_user::kOldLayout, 20).offset, 421);
  EXPECT_EQ(wwiv_user::VoteField(wwiv_user::kNewLayout, 20).offset, 626);
  EXPECT_EQ(wwiv_user::VoteField(wwiv_user::kNewLayout, 20).width, 1);
}

// Lists the zero bytes next to the real fields, since they have table entries of their own. The
// blanks are left out, so this test says nothing about what is written there.
TEST(Offsets, VbbsUserRecord) {
  namespace v = vbbs_user;
  // The size is checked first, then 24 fields. For example, the level limit must be at 358 with
  // width 2, and the zero word after it at 360.
  ExpectAll(
      "userfile.dat", v::kSize, sizeof(VbbsUser),
      {{"user name", v::kUserName, AT(VbbsUser, user_name)},
       {"real name", v::kRealName, AT(VbbsUser, real_name)},
       {"phone", v::kPhone, AT(VbbsUser, phone)},
       {"password", v::kPassword, AT(VbbsUser, password)},
       {"uploaded", v::kUploadedK, AT(VbbsUser, uploaded_k)},
       {"downloaded", v::kDownloadedK, AT(VbbsUser, downloaded_k)},
       {"mail user", v::kMailUser, AT(VbbsUser, mail_user)},
       {"mail node", v::kMailNode, AT(VbbsUser, mail_node)},
       {"not exempt", v::kNotExempt, AT(VbbsUser, not_exempt)},
       {"sysstatus letter", v::kSysStatusLetter, AT(VbbsUser, sysstatus_letter)},
       {"screen lines", v::kScreenLines, AT(VbbsUser, screen_lines)},
       {"zero before date", v::kZeroBeforeDate, AT(VbbsUser, zero_before_date)},
       {"date first", v::kDateFirst, AT(VbbsUser, date_first)},
       {"date second", v::kDateSecond, AT(VbbsUser, date_second)},
       {"date year", v::kDateYear, AT(VbbsUser, date_year)},
       {"ar", v::kAr, AT(VbbsUser, ar)},
       {"zero after ar", v::kZeroAfterAr, AT(VbbsUser, zero_after_ar)},
       {"has mail address", v::kHasMailAddress, AT(VbbsUser, has_mail_address)},
       {"flag letters", v::kFlagLetters, AT(VbbsUser, flag_letters)},
       {"security level", v::kSecurityLevel, AT(VbbsUser, security_level)},
       {"level limit", v::kLevelLimit, AT(VbbsUser, level_limit)},
       {"zero after level limit", v::kZeroAfterLevelLimit, AT(VbbsUser, zero_after_level_limit)},
       {"logons", v::kLogons, AT(VbbsUser, logons)},
       {"zero after logons", v::kZeroAfterLogons, AT(VbbsUser, zero_after_logons)}});
}

// Covers the path from a sub board to its messages: the board's record, the index entries of its
// posts, the header in front of them, and the table that links the blocks of a message's text.
TEST(Offsets, WwivSubBoardsAndMessageIndexes) {
  namespace s = sub_board_record;
  // The key, anony and storage_type members of the struct have no row here; they are there to hold
  // the offsets of the others.
  ExpectAll("subs.dat", s::kSize, sizeof(WwivSub),
            {{"name", s::kName, AT(WwivSub, name)},
             {"filename", s::kStem, AT(WwivSub, filename)},
             {"readsl", s::kReadLevel, AT(WwivSub, readsl)},
             {"postsl", s::kPostLevel, AT(WwivSub, postsl)},
             {"age", s::kMinimumAge, AT(WwivSub, age)},
             {"maxmsgs", s::kMaxMessages, AT(WwivSub, maxmsgs)},
             {"ar", s::kRestrictions, AT(WwivSub, ar)},
             {"type", s::kNetSubType, AT(WwivSub, type)}});
  namespace i = index_record;
  // The recipient is checked and the sender is not: fromsys and fromuser have no row in this list.
  ExpectAll("message index", i::kSize, sizeof(WwivPost),
            {{"title", i::kTitle, AT(WwivPost, title)},
             {"anony", i::kAnonymous, AT(WwivPost, anony)},
             {"tosys", i::kRecipientNode, AT(WwivPost, tosys)},
             {"touser", i::kRecipientUser, AT(WwivPost, touser)},
             {"storage_type", i::kStorageKind, AT(WwivPost, storage_type)},
             {"stored_as", i::kStorageRef, AT(WwivPost, stored_as)}});
  // The header has the size of an ordinary entry, so the entries after it stay at multiples of
  // 100. Its count lies at 85, where an entry keeps fromuser.
  ExpectAll(".SUB header", sub_index_header::kSize, sizeof(WwivPost),
            {{"post count", sub_index_header::kPostCount, AT(WwivPost, fromuser)}});
  // A block's link is the block-th 16-bit word of its section's 4096-byte table.
  EXPECT_EQ(block_file::LinkField(1).offset, 2);
  // Block 2047 has the last word of the table: 2047 * 2 = 4094, and its two bytes end exactly at
  // 4096. A block number of 2048 would already point past the table.
  EXPECT_EQ(block_file::LinkField(2047).offset, 4094);
  EXPECT_EQ(block_file::LinkField(2047).width, 2);
  EXPECT_EQ(block_file::kTableSize, 4096);
}

// Checks the list of databases and the headers inside one of them. Both records are listed without
// gaps, filler included, so the rows cover each byte from the first to the last.
TEST(Offsets, VbbsDatabaseListAndHeaders) {
  namespace d = database_record;
  ExpectAll("database.cfg", d::kSize, sizeof(VbbsDatabase),
            {{"name", d::kName, AT(VbbsDatabase, name)},
             {"path", d::kPath, AT(VbbsDatabase, path)},
             {"title", d::kTitle, AT(VbbsDatabase, title)},
             {"mail flag", d::kMailFlag, AT(VbbsDatabase, mail_flag)},
             {"number", d::kNumber, AT(VbbsDatabase, number)},
             {"kind", d::kKind, AT(VbbsDatabase, kind)},
             {"max items", d::kMaxItems, AT(VbbsDatabase, max_items)},
             {"read level", d::kReadLevel, AT(VbbsDatabase, read_level)},
             {"post level", d::kPostLevel, AT(VbbsDatabase, post_level)},
             {"restrictions", d::kRestrictions, AT(VbbsDatabase, restrictions)},
             {"minimum age", d::kMinimumAge, AT(VbbsDatabase, minimum_age)},
             {"WWIVnet sub type", d::kWwivnetSubType, AT(VbbsDatabase, wwivnet_sub_type)},
             {"NULs between sub types", d::kNulsBetweenSubTypes,
              AT(VbbsDatabase, nuls_between_sub_types)},
             {"WWIVlink sub type", d::kWwivlinkSubType, AT(VbbsDatabase, wwivlink_sub_type)},
             {"active", d::kActive, AT(VbbsDatabase, active)},
             {"trailing NULs", d::kTrailingNuls, AT(VbbsDatabase, trailing_nuls)}});
  namespace m = database_entry;
  using H = VbbsMessageHeader;
  // H shortens the rows. The offsets still come from VbbsMessageHeader, and the 181 bytes are the
  // size that a reader must step by from one header to the next.
  ExpectAll(
      "database .DAT header", m::kSize, sizeof(H),
      {{"sender user", m::kSenderUser, AT(H, sender_user)},
       {"recipient user", m::kRecipientUser, AT(H, recipient_user)},
       {"sender name", m::kSenderName, AT(H, sender_name)},
       {"spaces after sender name", m::kSpacesAfterSenderName, AT(H, spaces_after_sender_name)},
       {"origin node", m::kOriginNode, AT(H, origin_node)},
       {"destination node", m::kDestinationNode, AT(H, destination_node)},
       {"spaces after destination node", m::kSpacesAfterDestinationNode,
        AT(H, spaces_after_destination_node)},
       {"title", m::kTitle, AT(H, title)},
       {"zero after title", m::kZeroAfterTitle, AT(H, zero_after_title)},
       {"date", m::kDate, AT(H, date)},
       {"time", m::kTime, AT(H, time)},
       {"zero after time", m::kZeroAfterTime, AT(H, zero_after_time)},
       {"file size", m::kFileSize, AT(H, file_size)},
       {"file name", m::kFileName, AT(H, file_name)},
       {"network code", m::kNetworkCode, AT(H, network_code)},
       {"downloads", m::kDownloads, AT(H, downloads)},
       {"mail number", m::kMailNumber, AT(H, mail_number)},
       {"text position", m::kTextPosition, AT(H, text_position)},
       {"text length", m::kTextLength, AT(H, text_length)}});
}

// The four WWIV records behind file areas and text sections: the list of areas, the listing of one
// area, the list of sections and the listing of one section.
TEST(Offsets, WwivFileAreasAndTextSections) {
  namespace d = directory_record;
  ExpectAll("dirs.dat", d::kSize, sizeof(WwivDirectory),
            {{"name", d::kName, AT(WwivDirectory, name)},
             {"filename", d::kFileName, AT(WwivDirectory, filename)},
             {"dpath", d::kPath, AT(WwivDirectory, dpath)},
             {"dsl", d::kSecurity, AT(WwivDirectory, dsl)},
             {"age", d::kMinimumAge, AT(WwivDirectory, age)},
             {"dar", d::kRestrictions, AT(WwivDirectory, dar)},
             {"maxfiles", d::kMaxFiles, AT(WwivDirectory, maxfiles)}});
  namespace l = listing_record;
  // The last two rows name the same member on purpose: the table has a separate field for the
  // header record's count, and both must be at 140 with width 4.
  ExpectAll(".DIR listing", l::kSize, sizeof(WwivUpload),
            {{"filename", l::kFileName, AT(WwivUpload, filename)},
             {"description", l::kDescription, AT(WwivUpload, description)},
             {"date", l::kUploadDate, AT(WwivUpload, date)},
             {"upby", l::kUploader, AT(WwivUpload, upby)},
             {"numdloads", l::kDownloads, AT(WwivUpload, numdloads)},
             {"ownersys", l::kUploaderNode, AT(WwivUpload, ownersys)},
             {"ownerusr", l::kUploaderUser, AT(WwivUpload, ownerusr)},
             {"numbytes", l::kFileSize, AT(WwivUpload, numbytes)},
             {"live count", l::kLiveCount, AT(WwivUpload, numbytes)}});
  ExpectAll("gfile.dat", section_record::kSize, sizeof(WwivGfileDir),
            {{"name", section_record::kName, AT(WwivGfileDir, name)},
             {"filename", section_record::kFileName, AT(WwivGfileDir, filename)},
             {"sl", section_record::kSecurity, AT(WwivGfileDir, sl)}});
  // The date at the end of the struct has no row; it is still needed there for the size of 98.
  ExpectAll(".GFL list", text_file_record::kSize, sizeof(WwivGfile),
            {{"description", text_file_record::kDescription, AT(WwivGfile, description)},
             {"filename", text_file_record::kFileName, AT(WwivGfile, filename)}});
}

// The VBBS counterparts of gfile.dat and .GFL. Every member of both structs has a row, the single
// blank at 66 included.
TEST(Offsets, VbbsTextSections) {
  ExpectAll("textsect.cfg", section_entry::kSize, sizeof(VbbsTextSection),
            {{"name", section_entry::kName, AT(VbbsTextSection, name)},
             {"folder", section_entry::kFolder, AT(VbbsTextSection, folder)},
             {"security", section_entry::kSecurity, AT(VbbsTextSection, security)},
             {"blank", section_entry::kBlank, AT(VbbsTextSection, blank)}});
  ExpectAll("TEXTn.DAT", text_list_entry::kSize, sizeof(VbbsTextEntry),
            {{"description", text_list_entry::kDescription, AT(VbbsTextEntry, description)},
             {"file name", text_list_entry::kFileName, AT(VbbsTextEntry, file_name)}});
}

// Answers are reached through a function of their number in both tables, so they are checked in a
// loop outside the two lists.
TEST(Offsets, VotingAndSystemPaths) {
  namespace w = voting_record;
  ExpectAll("voting.dat", w::kSize, sizeof(WwivVoting),
            {{"question", w::kQuestion, AT(WwivVoting, question)},
             {"numanswers", w::kAnswerCount, AT(WwivVoting, numanswers)}});
  namespace q = question_record;
  ExpectAll("vote.cfg", q::kSize, sizeof(VbbsQuestion),
            {{"question", q::kQuestion, AT(VbbsQuestion, question)},
             {"answer count", q::kAnswerCount, AT(VbbsQuestion, answer_count)}});
  // Stops at 8, the number of answers a VBBS question has room for. WWIV's responses 9 to 20 are
  // not compared.
  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE("answer " + std::to_string(i));
    const std::size_t wwiv =
        offsetof(WwivVoting, responses) + static_cast<std::size_t>(i - 1) * sizeof(WwivResponse);
    // Answers count from 1 and the struct's array from 0. The third one must be at 82 + 2 * 83 =
    // 248 in voting.dat and at 66 + 2 * 60 = 186 in vote.cfg.
    EXPECT_EQ(static_cast<std::size_t>(w::Answer(i).offset), wwiv);
    // The width must be the text's 81 bytes and not the 83 of the whole response, or the count
    // would be read as part of the text.
    EXPECT_EQ(static_cast<std::size_t>(w::Answer(i).width), sizeof(WwivResponse::response));
    const std::size_t vbbs = offsetof(VbbsQuestion, answers) + static_cast<std::size_t>(i - 1) * 60;
    EXPECT_EQ(static_cast<std::size_t>(q::Answer(i).offset), vbbs);
    EXPECT_EQ(q::Answer(i).width, 60);
  }
  // There is no struct for this file: an entry is one word, so size and width are the same 2.
  EXPECT_EQ(vote_entry::kSize, 2);
  EXPECT_EQ(vote_entry::kChoice.width, 2);
  namespace p = SysPathsCfg;
  // Eight fields of equal width, so a swapped pair would show up in the offsets alone.
  ExpectAll("syspaths.cfg", p::kSize, sizeof(VbbsSysPaths),
            {{"home", p::Home, AT(VbbsSysPaths, home)},
             {"scripts", p::Scripts, AT(VbbsSysPaths, scripts)},
             {"data", p::Data, AT(VbbsSysPaths, data)},
             {"network", p::Network, AT(VbbsSysPaths, network)},
             {"text", p::Text, AT(VbbsSysPaths, text)},
             {"control", p::Control, AT(VbbsSysPaths, control)},
             {"temp", p::Temp, AT(VbbsSysPaths, temp)},
             {"database", p::Database, AT(VbbsSysPaths, database)}});
}

// Element i (from 0) of an array member: its offset and width.
#define ELEM(S, member, i) offsetof(S, member) + (i) * sizeof(S::member[0]), sizeof(S::member[0])

// Starts with config.dat, whose tables by port and by level are checked for each index, and goes
// on to the smaller WWIV records.
TEST(Offsets, WwivConfigurationAndTheListsItNames) {
  namespace c = ConfigDat;
  using C = WwivConfig;
  ExpectAll("config.dat", c::kSize, sizeof(C),
            {{"newuserpw", c::NewUserPassword, AT(C, newuserpw)},
             {"systempw", c::SystemPassword, AT(C, systempw)},
             {"msgsdir", c::MsgsDir, AT(C, msgsdir)},
             {"gfilesdir", c::GfilesDir, AT(C, gfilesdir)},
             {"datadir", c::DataDir, AT(C, datadir)},
             {"modem init", c::ModemInit, AT(C, modem_init)},
             {"systemname", c::BoardName, AT(C, systemname)},
             {"systemphone", c::BoardPhone, AT(C, systemphone)},
             {"sysopname", c::SysopName, AT(C, sysopname)},
             {"newusersl", c::NewUserLevel, AT(C, newusersl)},
             {"primaryport", c::ComPort, AT(C, primaryport)},
             {"systemnumber", c::NodeNumber, AT(C, systemnumber)},
             {"req_ratio", c::RequiredRatio, AT(C, req_ratio)},
             {"userreclen", c::UserRecordLength, AT(C, userreclen)}});
  // The minimum is tied to the end of the node number: 954 + 2 = 956 bytes.
  EXPECT_EQ(static_cast<std::size_t>(c::kMinimumSize),
            offsetof(C, systemnumber) + sizeof(C::systemnumber));
  // The port number is used as the index as it stands, with no 1 taken off: port 1 is at 956 + 2 =
  // 958 and port 4 at 964.
  for (int port = c::kFirstPort; port <= c::kLastPort; ++port) {
    SCOPED_TRACE("port " + std::to_string(port));
    ExpectAll("config.dat baudrate", c::kSize, sizeof(C),
              {{"baudrate", c::PortBaudRate(port), ELEM(C, baudrate, port)}});
  }
  // Has to be the 14 bytes of a whole entry and not the 2 of the limit that is read from it.
  EXPECT_EQ(static_cast<std::size_t>(c::kLevelEntrySize), sizeof(WwivLevel));
  // Goes through each value a one-byte level can have. Level 10 is at 996 + 140 = 1136 and level
  // 255 at 996 + 3570 = 4566; each limit is 2 bytes wide.
  for (int level = 0; level <= 255; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    ExpectAll("config.dat sl", c::kSize, sizeof(C),
              {{"limit", c::LevelLimit(level),
                offsetof(C, sl) + static_cast<std::size_t>(level) * sizeof(WwivLevel),
                sizeof(WwivLevel::limit)}});
  }

  // The size checked is that of the head, without the text that follows it.
  ExpectAll(".EXT head", ext_head::kSize, sizeof(WwivExtHead),
            {{"name", ext_head::kFileName, AT(WwivExtHead, name)},
             {"len", ext_head::kLength, AT(WwivExtHead, len)}});
  ExpectAll("chains.dat", ChainsDat::kSize, sizeof(WwivChain),
            {{"filename", ChainsDat::FileName, AT(WwivChain, filename)},
             {"description", ChainsDat::Description, AT(WwivChain, description)},
             {"sl", ChainsDat::Level, AT(WwivChain, sl)}});
  // A single field is compared, the node at 60; the size of 68 is what keeps later records in
  // step.
  ExpectAll("bbsdata.net", BbsDataNet::kSize, sizeof(WwivNetSystem),
            {{"forsys", BbsDataNet::HostNode, AT(WwivNetSystem, forsys)}});
  ExpectAll("networks.dat", network_record::kSize, sizeof(WwivNetworkRecord),
            {{"type", network_record::kType, AT(WwivNetworkRecord, type)},
             {"name", network_record::kName, AT(WwivNetworkRecord, name)},
             {"dir", network_record::kDir, AT(WwivNetworkRecord, dir)},
             {"sysnum", network_record::kSysNum, AT(WwivNetworkRecord, sysnum)}});
}

// Single fields go in one list. The two groups of three words are reached by number in the table
// and follow in a loop.
TEST(Offsets, VbbsMainSettings) {
  namespace m = MainCfg;
  using M = VbbsMain;
  ExpectAll("main.cfg", m::kSize, sizeof(M),
            {{"board name", m::BoardName, AT(M, board_name)},
             {"sysop name", m::SysopName, AT(M, sysop_name)},
             {"start value", m::StartValue, AT(M, start_value)},
             {"new-user level", m::NewUserLevel, AT(M, new_user_level)},
             {"new-user level limit", m::NewUserLevelLimit, AT(M, new_user_level_limit)},
             {"start script", m::StartScript, AT(M, start_script)},
             {"word after start script", m::WordAfterStartScript, AT(M, word_after_start_script)},
             {"pause text", m::PauseText, AT(M, pause_text)},
             {"word after pause text", m::WordAfterPauseText, AT(M, word_after_pause_text)},
             {"zero digits", m::ZeroDigits, AT(M, zero_digits)},
             {"word after zero digits", m::WordAfterZeroDigits, AT(M, word_after_zero_digits)},
             {"hub phone", m::HubPhone, AT(M, hub_phone)},
             {"first time", m::FirstTime, AT(M, first_time)},
             {"first date", m::FirstDate, AT(M, first_date)},
             {"second time", m::SecondTime, AT(M, second_time)},
             {"second date", m::SecondDate, AT(M, second_date)},
             {"spaces after dates", m::SpacesAfterDates, AT(M, spaces_after_dates)},
             {"new-user password", m::NewUserPassword, AT(M, new_user_password)},
             {"word after new-user password", m::WordAfterNewUserPassword,
              AT(M, word_after_new_user_password)},
             {"third date", m::ThirdDate, AT(M, third_date)},
             {"terminal batch", m::TerminalBatch, AT(M, terminal_batch)},
             {"system password", m::SystemPassword, AT(M, system_password)},
             {"spaces after system password", m::SpacesAfterSystemPassword,
              AT(M, spaces_after_system_password)},
             {"trailing NULs", m::TrailingNuls, AT(M, trailing_nuls)}});
  // For n from 1 to 3 the words must be at 200, 202, 204 after the third date and at 218, 220, 222
  // after the terminal batch.
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE("word " + std::to_string(n));
    // The table's functions count from 1 and ELEM from 0.
    const auto i = static_cast<std::size_t>(n - 1);
    ExpectAll("main.cfg", m::kSize, sizeof(M),
              {{"after third date", m::WordAfterThirdDate(n), ELEM(M, words_after_third_date, i)},
               {"after terminal batch", m::WordAfterTerminalBatch(n),
                ELEM(M, words_after_terminal_batch, i)}});
  }
}

// Three small settings files in one test. Words without a known meaning are reached by number, so
// a row or a loop step goes with each of them.
TEST(Offsets, VbbsChannelSecurityAndNetworkHost) {
  namespace ch = ChannelsCfg;
  using C = VbbsChannel;
  ExpectAll(
      "channels.cfg", ch::kSize, sizeof(C),
      {{"modem init", ch::ModemInit, AT(C, modem_init)},
       {"baud rate", ch::BaudRate, AT(C, baud_rate)},
       {"word 1 after baud rate", ch::WordAfterBaudRate(1), ELEM(C, words_after_baud_rate, 0)},
       {"word 2 after baud rate", ch::WordAfterBaudRate(2), ELEM(C, words_after_baud_rate, 1)},
       {"port", ch::Port, AT(C, port)},
       {"word after port", ch::WordAfterPort, AT(C, word_after_port)},
       {"base address", ch::BaseAddress, AT(C, base_address)},
       {"interrupt", ch::Interrupt, AT(C, interrupt)},
       {"trailing spaces", ch::TrailingSpaces, AT(C, trailing_spaces)}});

  namespace sc = SecureCfg;
  using S = VbbsSecure;
  // The list holds the middle of the record; the words at both ends are checked below.
  ExpectAll("secure.cfg", sc::kSize, sizeof(S),
            {{"ratio", sc::Ratio, AT(S, ratio)},
             {"spaces after ratio", sc::SpacesAfterRatio, AT(S, spaces_after_ratio)}});
  // std::size needs an array object to look at, so an empty record is created for the purpose.
  // These two counts also justify the fixed limits 6 and 4 of the loops that follow.
  EXPECT_EQ(static_cast<std::size_t>(sc::kLeadingWords), std::size(S{}.leading_words));
  EXPECT_EQ(static_cast<std::size_t>(sc::kTrailingWords), std::size(S{}.trailing_words));
  // Leading word n is at (n - 1) * 2, so the sixth is at 10 and ends where the ratio starts.
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("leading word " + std::to_string(n));
    ExpectAll(
        "secure.cfg", sc::kSize, sizeof(S),
        {{"leading", sc::LeadingWord(n), ELEM(S, leading_words, static_cast<std::size_t>(n - 1))}});
  }
  // Trailing word n is at 48 + (n - 1) * 2; the fourth, at 54, ends the record at 56.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("trailing word " + std::to_string(n));
    ExpectAll("secure.cfg", sc::kSize, sizeof(S),
              {{"trailing", sc::TrailingWord(n),
                ELEM(S, trailing_words, static_cast<std::size_t>(n - 1))}});
  }

  namespace nh = NetHostCfg;
  using N = VbbsNetHost;
  // The list covers the record from end to end. The three words after the times are at 10, 12 and
  // 14, and the two folders, both 32 bytes wide, at 76 and 162.
  ExpectAll(
      "nethost.cfg", nh::kSize, sizeof(N),
      {{"start time", nh::StartTime, AT(N, start_time)},
       {"end time", nh::EndTime, AT(N, end_time)},
       {"word 1 after times", nh::WordAfterTimes(1), ELEM(N, words_after_times, 0)},
       {"word 2 after times", nh::WordAfterTimes(2), ELEM(N, words_after_times, 1)},
       {"word 3 after times", nh::WordAfterTimes(3), ELEM(N, words_after_times, 2)},
       {"hub phone", nh::HubPhone, AT(N, hub_phone)},
       {"spaces after hub phone", nh::SpacesAfterHubPhone, AT(N, spaces_after_hub_phone)},
       {"net node", nh::NetNode, AT(N, net_node)},
       {"net host", nh::NetHost, AT(N, net_host)},
       {"spaces after net host", nh::SpacesAfterNetHost, AT(N, spaces_after_net_host)},
       {"net data dir", nh::NetDataDir, AT(N, net_data_dir)},
       {"spaces after net data dir", nh::SpacesAfterNetDataDir, AT(N, spaces_after_net_data_dir)},
       {"NULs after net data dir", nh::NulsAfterNetDataDir, AT(N, nuls_after_net_data_dir)},
       {"start value", nh::StartValue, AT(N, start_value)},
       {"NULs after start value", nh::NulsAfterStartValue, AT(N, nuls_after_start_value)},
       {"letter before link", nh::LetterBeforeLink, AT(N, letter_before_link)},
       {"link node", nh::LinkNode, AT(N, link_node)},
       {"link data dir", nh::LinkDataDir, AT(N, link_data_dir)}});
}

// A control panel file is one record made of equal entries, while doors.cfg has a record per door,
// so the first needs a loop and the second a plain list.
TEST(Offsets, VbbsControlPanelAndDoors) {
  namespace cp = CtrlPanlCfg;
  // No fields are given, so this compares the total size alone; the entries have their own check
  // in the loop.
  ExpectAll("ctrlpanl.cfg", cp::kSize, sizeof(VbbsControlPanel), {});
  EXPECT_EQ(static_cast<std::size_t>(cp::kEntries), std::size(VbbsControlPanel{}.entries));
  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE("entry " + std::to_string(n));
    // The start of entry n, (n - 1) * 76, to which the member's offset within an entry is added.
    // Entry 2 has its label at 76 and its command at 76 + 16 = 92; entry 10 starts at 684.
    const std::size_t entry = offsetof(VbbsControlPanel, entries) +
                              static_cast<std::size_t>(n - 1) * sizeof(VbbsPanelEntry);
    ExpectAll("ctrlpanl.cfg", cp::kSize, sizeof(VbbsControlPanel),
              {{"label", cp::Label(n), entry + offsetof(VbbsPanelEntry, label),
                sizeof(VbbsPanelEntry::label)},
               {"command", cp::Command(n), entry + offsetof(VbbsPanelEntry, command),
                sizeof(VbbsPanelEntry::command)}});
  }
  namespace d = DoorsCfg;
  // Four rows cover all 74 bytes, the trailing spaces at 66 included.
  ExpectAll("doors.cfg", d::kSize, sizeof(VbbsDoor),
            {{"description", d::Description, AT(VbbsDoor, description)},
             {"command", d::Command, AT(VbbsDoor, command)},
             {"level", d::Level, AT(VbbsDoor, level)},
             {"trailing spaces", d::TrailingSpaces, AT(VbbsDoor, trailing_spaces)}});
}

}  // namespace
}  // namespace pelorin
