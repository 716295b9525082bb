// The application object of the forms run time: title, task list, screen,
// command line, message boxes, the message loop and the end of the program.
#pragma once

#include <windows.h>

#include <exception>
#include <string>
#include <vector>

namespace forms {

class Form;

class Application {
 public:
  // The application title that message boxes bear.
  static const std::wstring& Title();

  // The arguments after the program's name, as the host passed them.
  static std::wstring Command();

  // Screen of the primary display: size in twips and twips per pixel
  // (1440 divided by the logical pixels per inch).
  static float TwipsPerPixelX();
  static float TwipsPerPixelY();
  // A length in twips as whole pixels of the screen, halves to even.
  static int TwipsToPixelsX(double twips);
  static int TwipsToPixelsY(double twips);
  static float ScreenWidthTwips();
  static float ScreenHeightTwips();

  // Hides or shows the program's entry in the task list (Alt+Tab, taskbar).
  static void SetTaskVisible(bool visible);
  static bool TaskVisible();

  // Message box with wide text; returns the button pressed.
  static int MsgBox(const std::wstring& text, UINT flags, const std::wstring& title);
  // True while one of the program's message boxes is open.
  static bool BoxOpen();

  // Reports a run-time error in the run time's own box and ends the program.
  [[noreturn]] static void RunTimeError(int number, const std::wstring& description);

  // The number and description the run time reports for an error.
  struct ErrorReport {
    int number;
    std::wstring description;
  };
  static ErrorReport ReportOf(const std::exception& error);
  // The text of the run time's error box.
  static std::wstring RunTimeErrorText(int number, const std::wstring& description);

  // An error no event handler handled: reported in the run time's box, then
  // the end of the program.
  [[noreturn]] static void UnhandledError(const std::exception& error);

  // Ends the program at once: no further handler runs.
  [[noreturn]] static void End();

  // Runs the message loop until no form is loaded. Returns the exit code.
  static int Run();

  // Bookkeeping of loaded forms, for the loop's end and for Activate rules.
  static void FormLoaded(Form* form);
  static void FormUnloaded(Form* form);
  static bool IsOwnForm(HWND hwnd);
  static const std::vector<Form*>& LoadedForms();
};

}  // namespace forms
