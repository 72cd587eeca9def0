// A printer on the loopback address for the print queue test: listens on
// 127.0.0.1 (a port the system picks, written to standard output), and
// writes each connection's bytes, as a print queue's socket backend sends a
// job, to DIR/job-1, DIR/job-2 and so on.  It takes at most 16 jobs and
// stops by itself after two minutes.  Usage: print_listener DIR
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  alarm(120);
  int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (server < 0 || bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(server, 4) != 0 || getsockname(server, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    std::perror("print_listener");
    return 1;
  }
  std::printf("%d\n", ntohs(address.sin_port));
  std::fflush(stdout);
  for (int job = 1; job <= 16; ++job) {
    int client = accept(server, nullptr, nullptr);
    if (client < 0) return 1;
    std::string bytes;
    char block[65536];
    ssize_t got = 0;
    while ((got = read(client, block, sizeof block)) > 0) bytes.append(block, static_cast<std::size_t>(got));
    close(client);
    // The job appears whole, under its name, once it has all arrived.
    std::string name = std::string(argv[1]) + "/job-" + std::to_string(job);
    std::FILE* file = std::fopen((name + ".part").c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0 || std::rename((name + ".part").c_str(), name.c_str()) != 0) {
      return 1;
    }
  }
  return 0;
}
