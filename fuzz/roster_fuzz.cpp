// Feeds arbitrary bytes through the program's own reading, averaging and
// printing, as standard input from a file and from a pipe, and checks what
// must hold for any input: nothing written outside the records read, at
// most Maxsize records in use, every name a short zero-terminated token,
// every average the sum over three as the wider format divides it, every
// report line as printf prints its record, every message one of said.h's,
// success claimed only when every record asked for was read, and input
// past them named only then.  (What was typed ahead at
// a terminal is taken from the real standard input, which a fuzz target
// cannot make a terminal of: the terminal tests cover it.)
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "computing.h"
#include "input_output.h"
#include "roster_main.h"
#include "said.h"

namespace {

void
check(bool holds, const char *what)
{
	if (!holds) {
		std::fprintf(stderr, "roster_fuzz: broken: %s\n", what);
		std::abort();
	}
}

// A byte pattern no reader writes by chance, so that a write to a record
// that was not read shows.
constexpr unsigned char unread = 0xa5;

bool
untouched(const student &rec)
{
	const auto *p = reinterpret_cast<const unsigned char *>(&rec);
	for (std::size_t i = 0; i < sizeof rec; ++i)
		if (p[i] != unread)
			return false;
	return true;
}

// The six white-space bytes, written out again here so that a fault in the
// reader's own list cannot hide from the check.
bool
is_space(char c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

void
check_records(const student *s, bool row_in_doubt)
{
	check(Count >= 0 && Count <= Maxsize, "Count is outside 0..Maxsize");
	for (int i = 0; i < Count; ++i) {
		const char *name = s[i].name;
		const void *end = std::memchr(name, '\0', sizeof s[i].name);
		check(end != nullptr, "a name is not zero-terminated");
		const std::size_t len = std::strlen(name);
		for (std::size_t k = 0; k < len; ++k)
			check(!is_space(name[k]), "a name holds white space");
		// The quotient in the wider format, rounded to a double once:
		// the same double as one division in doubles, for every sum
		// of three 32-bit marks.
		const long long sum = static_cast<long long>(s[i].computer) +
		    s[i].math + s[i].english;
		check(s[i].avg ==
			static_cast<double>(
			    static_cast<long double>(sum) / 3.0L),
		    "an average is not the sum over three");
	}
	// The record a failed read stopped in may hold part of it, and so may
	// the row in doubt before it, which is left out; none after them may
	// hold anything.
	for (int i = Count + (row_in_doubt ? 2 : 1); i < Maxsize; ++i)
		check(untouched(s[i]), "a record past those read was written");
}

// Standard output is the count's prompt, the records' prompt where the
// count was read, then each record in use as printf prints it.
void
check_report(std::string_view out, const student *s)
{
	static constexpr std::string_view count_prompt =
	    "please enter the number of the student:\n";
	static constexpr std::string_view record_prompt =
	    "please enter the information of the student:\n";
	check(out.starts_with(count_prompt), "no count prompt");
	out.remove_prefix(count_prompt.size());
	const bool records_asked = out.starts_with(record_prompt);
	if (records_asked)
		out.remove_prefix(record_prompt.size());
	check(records_asked || Count == 0, "records read without a prompt");
	for (int i = 0; i < Count; ++i) {
		char line[128];
		const int n = std::snprintf(line, sizeof line,
		    "%d\t%s\t%d\t%d\t%d\t%.2f\n", s[i].num, s[i].name,
		    s[i].computer, s[i].math, s[i].english, s[i].avg);
		const auto len = static_cast<std::size_t>(n);
		check(out.substr(0, len) == std::string_view(line, len),
		    "a report line is not as printf prints its record");
		out.remove_prefix(len);
	}
	check(out.empty(), "output after the report");
}

// The lengths text could give a token quoted at its start as the program
// quotes one, the shortest first: between double quotes, and with a "
// inside only after a \, which escapes it.  Which \ is an escape is the
// encoding's to say (a GBK pair's second byte may be one), so every "
// after a \ may be the quote's end.  The view of a longer token is its
// quote, then "...".
void
quoted_lengths(std::string_view text, std::vector<std::size_t> *lengths)
{
	if (!text.starts_with('"'))
		return;
	for (std::size_t i = 1; i < text.size(); ++i) {
		if (text[i] != '"')
			continue;
		if (text.substr(i + 1).starts_with("..."))
			lengths->push_back(i + 4);
		lengths->push_back(i + 1);
		if (text[i - 1] != '\\')
			return;
	}
}

bool
is_digit(char c)
{
	return c >= '0' && c <= '9';
}

// Whether text is the words with each %d a whole number (a minus sign,
// then digits) and each %s a quoted token or the view of a longer one;
// where any_text, a %s is any text, the system's words for an error.
// values gets what each %d and %s took, in order.
bool
fits(std::string_view text, std::string_view words, bool any_text,
    std::vector<std::string_view> *values)
{
	while (!words.starts_with("%d") && !words.starts_with("%s")) {
		if (words.empty())
			return text.empty();
		if (text.empty() || text[0] != words[0])
			return false;
		text.remove_prefix(1);
		words.remove_prefix(1);
	}
	// Every length the placeholder could take.
	std::vector<std::size_t> lengths;
	if (words.starts_with("%d")) {
		std::size_t n = text.starts_with('-') ? 1 : 0;
		const std::size_t digits_from = n;
		while (n < text.size() && is_digit(text[n]))
			++n;
		// The words never put a digit right after a number.
		if (n > digits_from)
			lengths.push_back(n);
	} else if (any_text) {
		for (std::size_t n = text.size(); n > 0; --n)
			lengths.push_back(n);
	} else {
		quoted_lengths(text, &lengths);
	}
	for (const std::size_t n : lengths) {
		values->push_back(text.substr(0, n));
		if (fits(text.substr(n), words.substr(2), any_text, values))
			return true;
		values->pop_back();
	}
	return false;
}

// The message of said.h whose words text (a line without "roster: ") is,
// and what its %d and %s took; nullptr if it is none of them.
const char *
said_of(std::string_view text, std::vector<std::string_view> *values)
{
	for (const char *w : said::all) {
		values->clear();
		const bool any_text = w == said::read_error ||
		    w == said::write_error;
		if (fits(text, w, any_text, values))
			return w;
	}
	return nullptr;
}

// A student number said to be written with a leading zero: as written
// (quoted whole, unless too long to show), its sign and its zeros left
// out, it is the number reported.
void
check_zero_led(std::string_view number, std::string_view written)
{
	if (!written.ends_with('"'))
		return;
	written = written.substr(1, written.size() - 2);
	const bool negative = written.starts_with('-');
	if (negative || written.starts_with('+'))
		written.remove_prefix(1);
	check(written.size() > 1 && written[0] == '0',
	    "a student number said to have a leading zero without one");
	while (written.size() > 1 && written[0] == '0')
		written.remove_prefix(1);
	const std::string sign = negative && written != "0" ? "-" : "";
	check(sign + std::string(written) == number,
	    "a student number said to be written otherwise than it was read");
}

// Every message is one line, "roster: " and one of said.h's messages, with
// no control byte in it, and short whatever the input.  Returns whether
// any message says the input was bad rather than only warning of a cut
// name, of a name with a hidden character, of a student number with a
// leading zero or given twice, or of input past the records the count
// asks for, which comes last, after a roster read whole (and after it, of
// the row that input stands on).
bool
check_messages(const char *err, std::size_t len, bool *row_in_doubt)
{
	static constexpr std::string_view prefix = "roster: ";
	bool failed = false;
	bool past_count = false;
	bool row_said = false;
	std::vector<std::string_view> values;
	std::size_t start = 0;
	while (start < len) {
		const char *line = err + start;
		const auto *nl = static_cast<const char *>(
		    std::memchr(line, '\n', len - start));
		check(nl != nullptr, "a message ends mid-line");
		const auto n = static_cast<std::size_t>(nl - line);
		check(n <= 400, "a message longer than any token shown");
		for (std::size_t k = 0; k < n; ++k) {
			const auto b = static_cast<unsigned char>(line[k]);
			check(b >= 0x20 && b != 0x7f,
			    "a raw control byte in a message");
		}
		const std::string_view text(line, n);
		check(text.starts_with(prefix),
		    "a message without the program's name");
		const char *which = said_of(text.substr(prefix.size()),
		    &values);
		check(which != nullptr, "a message that is none of said.h's");
		// After unread input is named, only the row it stands on may
		// be said of, once.
		check(!row_said, "a message after the one of the row too long");
		check(past_count == (which == said::row_too_long),
		    "a message after the one of unread input");
		if (which == said::rest_after_count ||
		    which == said::rest_after_zero) {
			check(!failed, "unread input named after an error");
			past_count = true;
		} else if (which == said::row_too_long) {
			row_said = true;
		} else if (which == said::long_name) {
			// The name's place, its number, its line, the name,
			// its limit.
			check(values[4] == "9",
			    "a name said to be cut at other than 9 bytes");
		} else if (which == said::leading_zero) {
			// The place, the number, the line, the number as
			// written.
			check_zero_led(values[1], values[3]);
		} else if (which != said::same_number &&
		    which != said::hidden) {
			*row_in_doubt = *row_in_doubt ||
			    which == said::row_runs_on;
			failed = true;
		}
		start += n + 1;
	}
	return failed;
}

// One run of the stages on data, read as from a file, which is all there,
// or from a pipe, whose prompts are sent on; the rest after the records is
// looked at either way (a stream in memory never waits).
void
run_from(const std::uint8_t *data, std::size_t size, input_source from)
{
	// fmemopen only reads a buffer opened "r".
	std::FILE *in = fmemopen(const_cast<std::uint8_t *>(data), size, "r");
	char *out_bytes = nullptr;
	std::size_t out_len = 0;
	char *err_bytes = nullptr;
	std::size_t err_len = 0;
	std::FILE *out = open_memstream(&out_bytes, &out_len);
	std::FILE *err = open_memstream(&err_bytes, &err_len);
	check(in != nullptr && out != nullptr && err != nullptr,
	    "cannot open the streams");

	student s[Maxsize];
	std::memset(s, unread, sizeof s);
	Count = -1;
	const bool read_whole = read_roster(in, out, err, s, from);
	average(s);
	write_report(out, s);
	const bool rest_read = take_and_name_rest(err);
	check(std::fclose(out) == 0 && std::fclose(err) == 0,
	    "cannot close the streams");

	bool row_in_doubt = false;
	const bool bad = check_messages(err_bytes, err_len, &row_in_doubt);
	check_records(s, row_in_doubt);
	check_report({out_bytes, out_len}, s);
	check(rest_read, "a read error in a buffer");
	check(read_whole != bad,
	    "success claimed with bad input, or failure without");

	std::fclose(in);
	std::free(out_bytes);
	std::free(err_bytes);
}

} // namespace

extern "C" int
LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
	run_from(data, size, input_source::file);
	run_from(data, size, input_source::pipe);
	return 0;
}
