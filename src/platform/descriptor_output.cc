#include "platform/descriptor_output.h"

#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace morvale {

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize DescriptorOutput::xsputn(const char* data, std::streamsize size) {
  if (failed_) return 0;
  if (size <= epptr() - pptr()) {
    traits_type::copy(pptr(), data, static_cast<std::size_t>(size));
    pbump(static_cast<int>(size));
    return size;
  }
  // More than the buffer has room for: what it holds goes first, then the text itself.
  if (!Drain() || !WriteAll(data, static_cast<std::size_t>(size))) return 0;
  return size;
}

int DescriptorOutput::sync() { return Drain() ? 0 : -1; }

bool DescriptorOutput::Drain() {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return held == 0 ? !failed_ : WriteAll(buffer_.data(), held);
}

bool DescriptorOutput::WriteAll(const char* data, std::size_t size) {
  if (failed_) return false;
  // A reader that has gone ends the program by SIGPIPE, quietly, as a filter ends under
  // `| head`; where SIGPIPE is ignored the write fails with EPIPE, told as any failure.
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written == 0) {  // no progress and no cause: told without one
      failed_ = true;
      return false;
    }
    if (written < 0) {
      if (errno == EINTR) continue;
      failure_reason_ = std::system_category().message(errno);
      failed_ = true;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace morvale
