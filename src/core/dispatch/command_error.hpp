#pragma once

#include <stdexcept>

namespace quenbar::dispatch {

// A command's failure: what() is the text the page receives, unchanged.
// Handlers throw this (or a type derived from it) for every failure they mean to report.
class CommandError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An argument that is missing or cannot be read; the command was not called.
class ArgumentError : public CommandError {
 public:
  using CommandError::CommandError;
};

}  // namespace quenbar::dispatch
