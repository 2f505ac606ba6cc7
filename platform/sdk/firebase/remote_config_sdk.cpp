/*
 * Gives fixed text for a fetch status; a value outside the enum falls past the switch and reads
 * "Pending".
 */
#include "platform/sdk/firebase/remote_config_sdk.h"

namespace firebase::remote_config {

const char* LastFetchStatusName(LastFetchStatus status) {
  switch (status) {
    case LastFetchStatus::Success: return "Success";
    case LastFetchStatus::Failure: return "Failure";
    case LastFetchStatus::Pending: return "Pending";
  }
  return "Pending";
}

}  // namespace firebase::remote_config
