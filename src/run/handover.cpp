#include "run/handover.h"

namespace pelorin {

dos::File& DatabaseList::Begin(dos::Machine& dos, const std::string& path) {
  Close();
  // Put in place when the file areas close it: a run that stops before leaves the earlier list.
  file_ = dos.OpenReplacement(path);
  return *file_;
}

dos::File& DatabaseList::Continue(dos::Machine& dos, const std::string& path) {
  if (!is_open()) {
    file_ = dos.OpenBinary(path);
    file_->Seek(file_->Size());
  }
  return *file_;
}

void DatabaseList::Close() {
  if (file_) file_->Close();
  file_.reset();
}

}  // namespace pelorin
