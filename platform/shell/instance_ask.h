// The asking side of single instance: one request sent to the sockets of the user's other
// devices at once, with one deadline for all of them. Internal to platform/shell.
#pragma once

#include "shell/instance_protocol.h"

#include <string>
#include <sys/un.h>
#include <vector>

namespace plat {

struct ask_outcome {
    // The index of the first socket whose reply was the one wanted; -1 when none was.
    int answered = -1;
    // The indexes of the sockets nobody listens on (left by programs that died).
    std::vector<size_t> stale;
};

// Sends r to every socket in paths and reads the replies until one is `wanted`, every
// socket has answered or been given up, or ask_deadline_ms has passed. A socket whose
// queue is full, or that hangs up before answering, is asked again after a growing pause;
// one that stays silent costs no more than the one shared deadline. Only sockets of
// processes of the same user are asked.
constexpr int ask_deadline_ms = 500;
ask_outcome ask_sockets(const std::vector<std::string> &paths, const instance_request &r,
                        const std::string &wanted);

// The address of the Unix socket at path; false when the path is too long for one.
bool make_address(const std::string &path, sockaddr_un *addr);

// Whether the process at the other end of a connected socket runs as this user.
bool same_user(int fd);

} // namespace plat
