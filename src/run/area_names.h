// The names a file area or text section may take for its folder in the installation directory
// and for its database: never one the installation already uses, so no copy goes into VBBS's own
// folders and no area's database goes over another's.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "run/board.h"
#include "run/handover.h"
#include "run/session.h"

namespace pelorin {

// VBBS's own folders, made by the directory tree in this order.
inline constexpr const char* kInstallationFolders[] = {"CONTROL", "DATA", "DATABASE", "DOCUMENT",
                                                       "EMAIL",   "LOGS", "NETWORK",  "SCRIPTS",
                                                       "TEMP",    "TEXT", "UPLOADS"};

// An area folder an earlier installation's lists name (a padded field of database.cfg or
// textsect.cfg): one an area of this run may take as it is.
void RememberEarlierAreaFolder(AreaNames& names, std::string_view field);

// A folder an earlier run filled may hold files the area's list no longer names (`listed`, as
// DOS compares names): not Pelorin's to delete, so they stay, and a note names them for the sysop.
// `list` says which list ("the listing of file area \"Utilities\"").
void NoteFilesNoLongerListed(Session& s, const std::string& folder, const std::string& list,
                             const std::unordered_set<std::string>& listed);

// Lists an earlier conversion wrote that this one does not write again (`folder`\PREFIXn.DAT
// with n from `first_unused` on: the vote files of questions, the text lists of sections the
// board no longer has): not deleted, named in a note. `what` says what one is ("vote file").
void NoteEarlierListsBeyond(Session& s, const std::string& folder, const std::string& prefix,
                            std::int64_t first_unused, const std::string& what);

// The databases of the earlier database.cfg that this run's does not name, where their files are
// still there: named in a note.
void NoteEarlierDatabasesLeft(Session& s, const AreaNames& names,
                              const std::string& database_folder);

// The name an area converts under: `name` itself when the installation does not use it yet, else
// the first free one of its name and 1, 2, ..., the name cut so the whole fits 8 characters
// (DATA -> DATA1, DATABASE -> DATABAS1), with a warning about record `record` of the list `file`
// that names both. `database`: the name also names the area's database. The name returned is then
// taken for later areas (in `names`). Names are compared as DOS compares them (trailing dots
// dropped, case folded), and the name returned is as DOS takes it. A folder already in the
// installation folder is the area's only when an earlier installation named it as an area, and
// never when it is, or holds, or lies in the WWIV tree (`paths` says where both are).
std::string FreeAreaName(Session& s, const BoardPaths& paths, AreaNames& names,
                         const std::string& file, std::int64_t record, std::string_view what,
                         std::string_view name, bool database);

}  // namespace pelorin
