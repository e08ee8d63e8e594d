/*
 * Opens a C FILE in each constructor and closes it in each destructor; input_stream fills and
 * rewinds a temporary file, failing_stream serves a view through a read callback, and
 * output_stream reads its own file back.
 */
#include "stream.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/types.h>

namespace {

std::FILE *
open_temp()
{
	std::FILE *f = std::tmpfile();
	if (f == nullptr)
		throw std::runtime_error("tmpfile failed");
	return f;
}

std::string
read_all(std::FILE *f)
{
	std::string bytes;
	for (int c = std::getc(f); c != EOF; c = std::getc(f))
		bytes.push_back(static_cast<char>(c));
	return bytes;
}

} // namespace

input_stream::input_stream(std::string_view bytes) : file_(open_temp())
{
	if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size())
		throw std::runtime_error("writing test input failed");
	std::rewind(file_);
}

input_stream::~input_stream() { std::fclose(file_); }

failing_stream::failing_stream(std::string_view bytes) : bytes_(bytes)
{
	const auto give = [](void *cookie, char *buf, std::size_t size) {
		auto *rest = static_cast<std::string_view *>(cookie);
		// An empty view returns -1 with EIO rather than 0, so the stream reports an error instead
		// of end of file.
		if (rest->empty()) {
			errno = EIO;
			return ssize_t{-1};
		}
		const std::size_t n = size < rest->size() ? size : rest->size();
		std::memcpy(buf, rest->data(), n);
		rest->remove_prefix(n);
		return static_cast<ssize_t>(n);
	};
	cookie_io_functions_t io{};
	io.read = give;
	// The cookie is bytes_, only a view, so the caller's bytes must outlive the stream.
	file_ = fopencookie(&bytes_, "r", io);
	if (file_ == nullptr)
		throw std::runtime_error("fopencookie failed");
}

failing_stream::~failing_stream() { std::fclose(file_); }

output_stream::output_stream() : file_(open_temp()) {}

output_stream::~output_stream() { std::fclose(file_); }

std::string
output_stream::text()
{
	std::fflush(file_);
	std::rewind(file_);
	std::string bytes = read_all(file_);
	// Seeking back to the end makes later writes append rather than overwrite from where the read
	// stopped.
	std::fseek(file_, 0, SEEK_END);
	return bytes;
}
