// The ways a user stops a run: Ctrl-C, kill and a hang-up (on Windows the
// console's Ctrl-C, Ctrl-Break and closing its window).  A list printer
// catches them so that a stopped run ends in order: the label at hand
// finished or not begun, its output flushed and its log saying where it
// stopped, and then the program ends as the signal would have ended it, so
// that the shell sees it killed.  The platform's part is
// stop_signals-posix.cc or stop_signals-win32.cc.
#ifndef STIK_COMMON_STOP_SIGNALS_H
#define STIK_COMMON_STOP_SIGNALS_H

// From now on, the first of the stop signals only asks the run to stop; a
// second one ends the program at once, as the first would have.  A signal
// that whoever started the program ignores stays ignored.
void catch_stop_signals();

// The signal that asked the run to stop, or 0 while none has.
int stop_signal();

// Ends the program as the signal that asked the run to stop would have
// ended it; with none caught, returns status.
int end_as_stopped(int status);

#endif
