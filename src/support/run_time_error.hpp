// A run-time error of the forms run time: its number and its description,
// passed up to the caller until a handler or the run time's box takes it.
#pragma once

#include <stdexcept>
#include <string>

namespace pano {

class RunTimeError : public std::runtime_error {
 public:
  // description: UTF-8 text, as the run time's box shows it.
  RunTimeError(int number, const std::string& description)
      : std::runtime_error("Run-time error " + std::to_string(number) + ": " + description),
        number_(number),
        description_(description) {}

  int number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

}  // namespace pano
