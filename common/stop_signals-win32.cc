#include <windows.h>

#include <csignal>

#include "common/stop_signals.h"

namespace {

// How a console program ends when Ctrl-C ends it.
constexpr UINT kEndedByControlC = 0xC000013AU;

volatile LONG caught = 0;

// Runs on a thread of its own.  Only the first event is noted; a second is
// left to the default, which ends the program at once.  Closing the window
// ends the program once this returns, so for that the handler waits, and
// the program ends itself when the run is over (the system allows a few
// seconds).
BOOL WINAPI note_stop(DWORD event) {
  LONG signal = SIGTERM;
  if (event == CTRL_C_EVENT) signal = SIGINT;
  if (event == CTRL_BREAK_EVENT) signal = SIGBREAK;
  if (::InterlockedCompareExchange(&caught, signal, 0) != 0) return FALSE;
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) ::Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void catch_stop_signals() { ::SetConsoleCtrlHandler(note_stop, TRUE); }

int stop_signal() { return static_cast<int>(caught); }

int end_as_stopped(int status) {
  if (caught != 0) ::ExitProcess(kEndedByControlC);
  return status;
}
