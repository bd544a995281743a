#include "cacheindex/index_listing.h"

#include "cacheindex/index_table.h"
#include "shell/run_letters.h"

namespace cacheindex {

char ProtocolLetter(std::string_view address) {
  const std::string_view start = address.substr(0, 3);
  if (start == "htt") return 'h';
  if (start == "gop") return 'g';
  if (start == "ftp") return 'f';
  return 0;
}

ListFilter::ListFilter(const shell::RunLetters& letters)
    : http_(letters.Has('H')),
      gopher_(letters.Has('G')),
      ftp_(letters.Has('F')),
      any_type_(letters.Flags.P || letters.Flags.L) {}

RecordOutcome ListFilter::Check(std::string_view address, std::string_view type) const {
  if (address.find("://") == std::string_view::npos) return RecordOutcome::kNoScheme;
  bool taken = false;
  switch (ProtocolLetter(address)) {
    case 'h':
      taken = http_;
      break;
    case 'g':
      taken = gopher_;
      break;
    case 'f':
      taken = ftp_;
      break;
    default:
      break;
  }
  if (!taken) return RecordOutcome::kProtocol;
  if (!any_type_ && type.find("text") == std::string_view::npos) return RecordOutcome::kType;
  return RecordOutcome::kListed;
}

RecordOutcome PlaceEntry(IndexTable& table, std::string_view address, std::string_view name,
                         std::string_view type, int32_t date) {
  if (address.size() > IndexTable::kAddressWidth) return RecordOutcome::kListedLong;
  if (table.Full()) return RecordOutcome::kListedFull;
  return table.AddEntry(address, name, type, date) ? RecordOutcome::kListed
                                                   : RecordOutcome::kDuplicate;
}

}  // namespace cacheindex
