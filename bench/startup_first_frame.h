// How a timed child of the start-up benchmark tells the parent that its first frame is out: one
// byte on the pipe whose descriptor the parent passed on the command line.
#pragma once

#include <unistd.h>

#include <cstdio>

inline void SayFirstFrame(int fd) {
  const char done = 1;
  if (write(fd, &done, 1) != 1) std::perror("startup benchmark: write");
  close(fd);
}
