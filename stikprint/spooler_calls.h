// The Windows spooler's calls that stikprint's spooler route makes, as a
// table, so that the route's tests can stand in for a spooler that prints
// to memory (Windows only).
#ifndef STIKPRINT_SPOOLER_CALLS_H
#define STIKPRINT_SPOOLER_CALLS_H

#include <windows.h>
#include <winspool.h>

#include "stikprint/printer_port.h"

namespace stikprint {

struct SpoolerCalls {
  BOOL(WINAPI* open_printer)(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSA defaults);
  DWORD(WINAPI* start_document)(HANDLE printer, DWORD level, LPBYTE document);
  BOOL(WINAPI* start_page)(HANDLE printer);
  BOOL(WINAPI* write)(HANDLE printer, LPVOID data, DWORD size, LPDWORD written);
  BOOL(WINAPI* end_page)(HANDLE printer);
  BOOL(WINAPI* end_document)(HANDLE printer);
  BOOL(WINAPI* abort)(HANDLE printer);
  BOOL(WINAPI* close_printer)(HANDLE printer);
};

// Windows' own spooler.
extern const SpoolerCalls kWindowsSpooler;

// Opens the printer name through calls and starts a job on it in the RAW
// data type; nullptr with fault set when the printer cannot be opened or
// refuses the job.
PrinterPort* open_spooler_port(const char* name, const SpoolerCalls& calls, Fault& fault);

}  // namespace stikprint

#endif
