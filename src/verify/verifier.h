// The read-back item by item: each list the conversion would write (users, questions and votes,
// databases, text sections and their texts) against the installation's, record by record, and
// what each area's database and folder hold besides. The databases' entries and the copies are
// compared while the conversion runs again (expecting_disk.h); this reads what that left.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "common/network.h"
#include "verify/expecting_disk.h"
#include "verify/findings.h"
#include "verify/installation.h"
#include "verify/vbbs_files.h"

namespace pelorin::verify {

// What the closing line counts: the items the WWIV side gives.
struct Counts {
  std::int64_t users = 0, questions = 0, messages = 0, letters = 0, files = 0, texts = 0;
};

class Verifier {
 public:
  // `user_list` is the DOS path of the board's USER.LST, the other side of the user file.
  Verifier(ExpectingDisk& disk, const Installation& vbbs, Findings& findings, std::string user_list)
      : disk_(disk), vbbs_(vbbs), findings_(findings), user_list_(std::move(user_list)) {}

  void Users();
  void Questions();  // with the votes
  void Areas();      // DATABASE.CFG, then what each database and file area holds
  void Sections();   // TEXTSECT.CFG, with each section's texts and files

  // A line per list and per area, the lists first.
  std::vector<std::string> lines() const;
  const Counts& counts() const { return counts_; }
  // The network the installation's network sub-boards are named for, when it is not the one the
  // conversion was run for; else none.
  Network other_network() const { return other_network_; }

 private:
  // The votes of question k (from 0), user by user; whether all match.
  bool Votes(std::int64_t k, const std::string& question);
  // One area of DATABASE.CFG (its record `e`, its name `name` upper case): its line, and what
  // VBBS added to it since.
  void AreaContents(std::string_view e, const std::string& name);
  // The texts section k (from 0) lists and the files copied into its folder.
  void SectionContents(std::int64_t k, const std::string& title, const std::string& folder);
  // The copies the conversion made into an area's folder; the files there besides are added.
  struct Copies {
    std::int64_t copied = 0, identical = 0;
  };
  Copies CopiesInto(const std::string& folder, const std::string& area);

  // Each record's differences (`differ`) as differences of `who`; whether there were none.
  bool Report(const std::string& name, std::int64_t record, const std::string& who,
              const std::vector<std::string>& differ);
  // Hands each record the conversion would write in `name` to `each`, with the installation's
  // record at the same place; a list cut short is one difference and ends the walk (false).
  template <typename Each>
  bool EachRecord(const std::string& name, const WrittenList& expected, ReadBack& actual,
                  const char* what, Each each);
  // The records the installation holds past those the conversion would write, each said as
  // added in the line `line` gives (the record's number from 0, the record).
  template <typename Line>
  void AddedRecords(const WrittenList& expected, ReadBack& actual, Line line);
  void Missing(const std::string& name, std::int64_t from, std::int64_t expected,
               std::int64_t holds, const char* what);
  // The entries VBBS added to a database after those the conversion wrote.
  void AddedEntries(DatabaseCheck& db, const std::string& area);
  // Files in an area's folder that the conversion did not copy there.
  void AddedFiles(const std::string& folder, const std::set<std::string>& copied,
                  const std::string& area);

  ExpectingDisk& disk_;
  const Installation& vbbs_;
  Findings& findings_;
  std::string user_list_;
  Network other_network_ = Network::kNone;
  Counts counts_;
  std::int64_t users_ = 0;
  std::vector<std::string> lines_, area_lines_;
};

}  // namespace pelorin::verify
