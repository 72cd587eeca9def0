// The spooler route, against a stand-in of the spooler's calls that keeps
// the job in memory, so that the route is tried where no printer is
// installed (as in the wine prefix the Windows suite runs in).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stikprint/spooler_calls.h"

namespace {

using stikprint::Fault;
using stikprint::PrinterPort;

// What the stand-in spooler was asked, and how it answers.
struct Spooler {
  std::string opened;
  std::string data_type;
  std::string job;
  // Calls in the order they came; write leaves no entry, so the list does not depend on the number
  // of chunks.
  std::vector<std::string> calls;
  bool knows_printer = true;
  bool takes_job = true;
  std::size_t room = std::string::npos;  // the bytes it takes before it fails
};
Spooler spooler;
HANDLE const kPrinter = reinterpret_cast<HANDLE>(0x5150);

BOOL WINAPI open_printer(LPSTR name, LPHANDLE printer, LPPRINTER_DEFAULTSA) {
  spooler.opened = name;
  spooler.calls.push_back("open");
  *printer = kPrinter;
  return spooler.knows_printer;
}
// The port takes any job number but 0 as success. The data type is read only at level 1, which
// stands for a DOC_INFO_1A.
DWORD WINAPI start_document(HANDLE printer, DWORD level, LPBYTE document) {
  spooler.calls.push_back("start document");
  auto* info = reinterpret_cast<DOC_INFO_1A*>(document);
  spooler.data_type = level == 1 && info->pDatatype != nullptr ? info->pDatatype : "";
  return printer == kPrinter && spooler.takes_job ? 7 : 0;
}
BOOL WINAPI start_page(HANDLE) {
  spooler.calls.push_back("start page");
  return TRUE;
}
// Takes what still fits and fails on the rest: with room 5000 and an empty job, 8192 bytes give
// 5000 written and FALSE. The job never outgrows room, so the subtraction does not wrap.
BOOL WINAPI write(HANDLE, LPVOID data, DWORD size, LPDWORD written) {
  std::size_t left = spooler.room - spooler.job.size();
  bool fits = size <= left;
  *written = fits ? size : static_cast<DWORD>(left);
  spooler.job.append(static_cast<const char*>(data), *written);
  return fits ? TRUE : FALSE;
}
BOOL WINAPI end_page(HANDLE) {
  spooler.calls.push_back("end page");
  return TRUE;
}
BOOL WINAPI end_document(HANDLE) {
  spooler.calls.push_back("end document");
  return TRUE;
}
BOOL WINAPI abort(HANDLE) {
  spooler.calls.push_back("abort");
  return TRUE;
}
BOOL WINAPI close_printer(HANDLE) {
  spooler.calls.push_back("close");
  return TRUE;
}

// Filled by position, so the order must be that of SpoolerCalls. The calls that take just a handle
// share one type, so the compiler would not notice two of them swapped.
const stikprint::SpoolerCalls kStandIn{open_printer, start_document, start_page, write,
                                       end_page,     end_document,   abort,      close_printer};

class SpoolerPortTest : public ::testing::Test {
 protected:
  void SetUp() override { spooler = Spooler{}; }
};

TEST_F(SpoolerPortTest, AJobInTheRawDataType) {
  Fault fault = Fault::None;
  PrinterPort* port = stikprint::open_spooler_port("Label printer", kStandIn, fault);
  ASSERT_NE(port, nullptr);
  // More than 65536 bytes, so that send needs two writes.
  std::string job = "label\r\n\x1a\x00\xff" + std::string(100'000, 'x');
  ASSERT_TRUE(port->send(job.data(), job.size()));
  ASSERT_TRUE(port->finish());
  EXPECT_EQ(spooler.opened, "Label printer");
  EXPECT_EQ(spooler.data_type, "RAW");
  EXPECT_TRUE(spooler.job == job);
  EXPECT_EQ(port->taken(), job.size());
  EXPECT_EQ(spooler.calls, (std::vector<std::string>{"open", "start document", "start page", "end page",
                                                     "end document", "close"}));
}

TEST_F(SpoolerPortTest, APrinterThatCannotStart) {
  for (bool knows : {false, true}) {
    // SetUp runs once per test, not per round, so the record is emptied here.
    spooler = Spooler{};
    spooler.knows_printer = knows;
    spooler.takes_job = false;
    Fault fault = Fault::None;
    EXPECT_EQ(stikprint::open_spooler_port("\\\\server\\labels", kStandIn, fault), nullptr);
    EXPECT_EQ(fault, Fault::CannotOpen);
    // An unknown printer leaves no handle to close; a refused job comes after the opening, so the
    // printer must be closed again.
    EXPECT_EQ(spooler.calls.back(), knows ? "close" : "open");
  }
}

// A job the spooler stops taking is withdrawn, so that none of it prints.
TEST_F(SpoolerPortTest, AJobTheSpoolerStopsTaking) {
  // The single 8192-byte chunk is cut off at 5000; send counts those bytes before it fails, and
  // abandon sets taken back to 0.
  spooler.room = 5000;
  Fault fault = Fault::None;
  PrinterPort* port = stikprint::open_spooler_port("Label printer", kStandIn, fault);
  ASSERT_NE(port, nullptr);
  std::string job(8192, 'y');
  EXPECT_FALSE(port->send(job.data(), job.size()));
  EXPECT_EQ(port->fault(), Fault::WriteFailed);
  port->abandon();
  EXPECT_EQ(port->taken(), 0U);
  EXPECT_EQ(spooler.calls.back(), "close");
  // Withdrawing the job needs the handle, so abort must come before close.
  EXPECT_EQ(spooler.calls[spooler.calls.size() - 2], "abort");
}

}  // namespace
