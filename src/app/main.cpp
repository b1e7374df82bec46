/*
 * Hands control to the platform layer and exits with 0 once run() returns.
 */
#include "platform/run.hpp"

int main() {
  quenbar::platform::run();
}
