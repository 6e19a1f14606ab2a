/*
 * Lays out WWIV user and voting records at offsets kept in this code. WwivUser::Build picks one of
 * two offset tables by the record length, and UserList puts the built records behind a record 0
 * that holds no user. VotingSlot::Build and VotingFile do the same work for questions, without a
 * leading record. SampleUsers and SampleQuestions fill these types with generated values, and
 * UserConfig makes the configuration bytes that go with them.
 */
#include "support/wwiv_users.h"

#include <random>
#include <stdexcept>
#include <string>

#include "support/record_bytes.h"

namespace pelorin::test {

// Where a field lies in each layout: the early one (700 or 832 bytes) and the one WWIV writes from
// 4.22 on (1024 bytes or more).
struct Offsets {
  // Both tables below are filled by position, so a field added or moved here has to be added or
  // moved in each of them.
  std::size_t password, byte390, security_level, flags393, first_vote, mail_user, mail_node,
      word444, word458, long464, long468, flags620, date_first, date_second, date_year;
};
constexpr Offsets kOldOffsets{72,  390, 391, 393, 402, 430, 432, 444,
                              458, 464, 468, 620, 656, 657, 658};
constexpr Offsets kNewOffsets{165, 581, 584, 586, 607, 688, 690, 706,
                              720, 788, 792, 800, 630, 631, 632};

Bytes WwivUser::Build(std::size_t record_length) const {
  // The name, real name and phone lie at the same place in both layouts, so only the fields after
  // them go through the table.
  const Offsets& at = record_length >= 1024 ? kNewOffsets : kOldOffsets;
  Bytes rec(record_length, '\0');
  PutText(rec, 0, 31, name);
  PutText(rec, 31, 21, real_name);
  PutText(rec, 59, 13, phone);
  PutText(rec, at.password, 9, password);
  PutInt(rec, at.byte390, 1, byte390);
  PutInt(rec, at.security_level, 1, security_level);
  PutInt(rec, at.flags393, 1, flags393);
  PutInt(rec, at.mail_user, 2, mail_user);
  PutInt(rec, at.mail_node, 2, mail_node);
  PutInt(rec, at.word444, 2, word444);
  PutInt(rec, at.word458, 2, word458);
  PutInt(rec, at.long464, 4, long464);
  PutInt(rec, at.long468, 4, long468);
  PutInt(rec, at.flags620, 1, flags620);
  PutInt(rec, at.date_first, 1, date_first);
  PutInt(rec, at.date_second, 1, date_second);
  PutInt(rec, at.date_year, 1, date_year);
  if (record_length >= 1024) PutInt(rec, 576, 1, inact);
  for (auto [slot, choice] : votes) {
    // Slot 1 falls on first_vote itself: slot 3 is byte 404 in the early layout and byte 609 in
    // the later one.
    auto offset = static_cast<std::size_t>(at.first_vote + slot - 1);
    if (slot < 1 || offset >= record_length)
      throw std::out_of_range("vote slot outside the record");
    PutInt(rec, offset, 1, choice);
  }
  return rec;
}

Bytes UserList(const std::vector<WwivUser>& users, std::size_t record_length, char record0_fill) {
  // With record 0 in front, the first user of the list is record 1, so a user's record index is
  // the user number.
  Bytes out(record_length, record0_fill);
  for (const WwivUser& u : users) out += u.Build(record_length);
  return out;
}

Bytes VotingSlot::Build() const {
  // 82 bytes of question and count plus 20 answers of 83 bytes make 1742, so the twentieth answer
  // ends exactly at the end of the record.
  Bytes rec(1742, '\0');
  PutText(rec, 0, 81, question);
  // The count byte is not tied to the answers stored: it can be set apart from them, and with 21
  // answers it says 21 while 20 are written.
  PutInt(rec, 81, 1, answer_count.value_or(static_cast<int>(answers.size())));
  for (std::size_t i = 0; i < answers.size() && i < 20; ++i) {
    PutText(rec, 82 + 83 * i, 81, answers[i]);
    PutInt(rec, 163 + 83 * i, 2, 0x7777);  // not read by the converter
  }
  return rec;
}

Bytes VotingFile(const std::vector<VotingSlot>& slots) {
  Bytes out;
  for (const VotingSlot& s : slots) out += s.Build();
  return out;
}

std::vector<WwivUser> SampleUsers(int users, int questions, std::uint32_t seed) {
  std::mt19937 rng(seed);
  // The draws below run in a fixed order from one generator, so an extra draw for one user changes
  // the values of all later ones.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<WwivUser> out;
  out.reserve(static_cast<std::size_t>(users));
  for (int k = 1; k <= users; ++k) {
    WwivUser u;
    u.name = "USER NUMBER " + std::to_string(k);
    u.real_name = "Person " + std::to_string(k);
    u.phone = "555-" + std::to_string(100 + k % 900) + "-" + std::to_string(1000 + k % 9000);
    u.password = "PW" + std::to_string(k);
    u.byte390 = pick(0, 255);
    u.security_level = pick(0, 255);
    u.flags393 = pick(0, 255);
    u.mail_user = pick(-1, 300);
    u.mail_node = pick(0, 9999);
    u.word444 = pick(0, 65535);
    u.word458 = pick(-32768, 32767);
    u.long464 = pick(-1000, 1000000);
    u.long468 = pick(-1000, 1000000);
    u.flags620 = pick(0, 255);
    u.date_first = pick(1, 12);
    u.date_second = pick(1, 28);
    u.date_year = pick(30, 99);
    // Choices are drawn without regard to how many answers a question has; SampleQuestions gives
    // question 10 only one.
    for (int q = 1; q <= questions; ++q) u.votes[q] = pick(0, 9);
    out.push_back(std::move(u));
  }
  return out;
}

std::vector<VotingSlot> SampleQuestions(int questions) {
  std::vector<VotingSlot> out;
  for (int q = 1; q <= questions; ++q) {
    VotingSlot slot;
    slot.question = "Question number " + std::to_string(q) + "?";
    // The number of answers runs from 1 to 10: question 9 has ten and question 10 has one.
    for (int a = 1; a <= 1 + q % 10; ++a) slot.answers.push_back("Answer " + std::to_string(a));
    out.push_back(std::move(slot));
  }
  return out;
}

Bytes UserConfig(const std::map<int, int>& level_limits, int user_record_length) {
  Bytes config(5660, '\0');
  // Each level takes 14 bytes, so the word of level 10 lies at 996 + 140 = 1136.
  for (auto [level, word] : level_limits) PutInt(config, 996 + 14 * level, 2, word);
  if (user_record_length != 0) PutInt(config, 5313, 2, user_record_length);
  return config;
}

}  // namespace pelorin::test
