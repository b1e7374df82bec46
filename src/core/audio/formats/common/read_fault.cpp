/*
 * Turns errno values into the system's text and throws them as ReadFault of kind Io, never
 * returning.
 */
#include "core/audio/formats/common/read_fault.hpp"

#include <system_error>

namespace quenbar::audio::formats {

std::string system_error_text(int error_number) {
  return std::generic_category().message(error_number);
}

void fail_io(int error_number) {
  throw ReadFault(ReadFault::Kind::Io, system_error_text(error_number));
}

}  // namespace quenbar::audio::formats
