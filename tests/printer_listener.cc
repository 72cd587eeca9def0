#include "tests/printer_listener.h"

#include <stdexcept>

using namespace test_sockets;

PrinterListener::PrinterListener(Manner manner, std::size_t take) : manner_(manner), take_(take) {
  if (manner == Manner::Refuse) {
    port_ = closed_port();
    return;
  }
  // With no room in its backlog and one connection in it already, the
  // system drops the next connection's first packet, and so never answers.
  listener_ = listen_on_loopback(manner == Manner::NeverAnswer ? 0 : 4, port_);
  if (listener_ == kNone) throw std::runtime_error("cannot listen on 127.0.0.1");
  if (manner == Manner::NeverAnswer) {
    filler_ = connect_to_loopback(port_);
    return;
  }
  thread_ = std::thread(&PrinterListener::serve, this);
}

PrinterListener::~PrinterListener() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (filler_ != kNone) close_socket(filler_);
  if (listener_ != kNone) close_socket(listener_);
}

std::string PrinterListener::received() {
  if (thread_.joinable() && manner_ != Manner::NeverRead && manner_ != Manner::NeverClose) thread_.join();
  return received_;
}

void PrinterListener::serve() {
  // Every wait is short, so that the listener ends soon once the test is
  // done with it.
  while (!ready(listener_, 100)) {
    if (stop_) return;
  }
  Socket client = accept_one(listener_);
  if (client == kNone) return;
  connected_ = true;
  char block[1024];
  bool reading = manner_ != Manner::NeverRead;
  bool taking_some = manner_ == Manner::TakeThenClose || manner_ == Manner::TakeHeldThenClose;
  while (reading && !stop_) {
    if (taking_some && received_.size() == take_) break;
    if (!ready(client, 100)) continue;
    std::size_t want = sizeof block;
    if (taking_some && take_ - received_.size() < want) want = take_ - received_.size();
    long got = receive(client, block, want);
    if (got <= 0) break;
    received_.append(block, static_cast<std::size_t>(got));
  }
  if (manner_ == Manner::TakeHeldThenClose) received_ += held(client);
  if (manner_ == Manner::NeverRead || manner_ == Manner::NeverClose) {
    while (!stop_) ready(listener_, 100);
  }
  close_socket(client);
}
