#pragma once
#include <functional>
#include <string>

namespace Ostrel {

// A system message box with an error icon and an OK button, without owner window. It blocks until
// the user answers it.
void ShowErrorBox(const char* text, const char* caption);

// Tests only: answer every box with this function instead of showing it, so that no test run ever
// waits for a person. Pass an empty function to show real boxes again.
using MessageBoxResponder = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxResponder(MessageBoxResponder responder);

} // namespace Ostrel
