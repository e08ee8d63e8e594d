#include "input_output.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sys/stat.h>

#include "roster_encoding.h"
#include "text.h"

namespace {

const char count_prompt[] = "please enter the number of the student:";
const char record_prompt[] = "please enter the information of the student:";

// The six bytes that separate tokens; no other byte does, whatever the
// locale says.
bool
is_space(int c)
{
	return c == ' ' || (c >= '\t' && c <= '\r');
}

bool
is_digit(int c)
{
	return c >= '0' && c <= '9';
}

int
skip_space(std::FILE *in)
{
	int c = 0;
	do
		c = next_byte(in);
	while (is_space(c));
	return c;
}

void
keep(token *t, int c)
{
	if (t->len < sizeof t->bytes)
		t->bytes[t->len++] = static_cast<char>(c);
	else
		t->more = true;
}

// Whether c, the byte a conversion stopped at, is a read that failed,
// which is never where a token ends; t then keeps the errno.  Asked only
// at EOF, which ends most runs once, so that reading costs nothing more.
bool
read_fault(int c, std::FILE *in, token *t)
{
	if (c != EOF || !read_failed(in))
		return false;
	t->error = errno;
	return true;
}

// What a conversion that stopped at byte c gives: status, or a read error
// where c is a read that failed.
scan_status
unless_read_fault(int c, std::FILE *in, token *t, scan_status status)
{
	return read_fault(c, in, t) ? scan_status::read_error : status;
}

// Reads on through the token a conversion failed on, only as far as a
// message shows it.  Returns the byte it stopped at: EOF, white space, or
// the first one past what the message shows.
int
finish_token(std::FILE *in, token *t)
{
	int c = 0;
	while (!t->more) {
		c = next_byte(in);
		if (c == EOF || is_space(c))
			break;
		keep(t, c);
	}
	return c;
}

// Adds bytes quoted, with control bytes escaped so that no input can
// drive the terminal.  Bytes from 0x80 up pass as they are (GBK text).
void
add_quoted(text_line *l, const char *bytes, std::size_t len)
{
	add(l, "\"");
	for (std::size_t i = 0; i < len; ++i) {
		const auto b = static_cast<unsigned char>(bytes[i]);
		if (b < 0x20 || b == 0x7f) {
			add_format(l, "\\x%02x", b);
			continue;
		}
		if (b == '"' || b == '\\')
			add(l, "\\");
		add(l, bytes + i, 1);
	}
	add(l, "\"");
}

void
add_token(text_line *l, const token &t)
{
	if (!t.more) {
		add_quoted(l, t.bytes, t.len);
		return;
	}
	add_quoted(l, t.bytes,
	    roster_cut(&this_roster, t.bytes, t.len, sizeof t.bytes, true));
	add(l, "...");
}

// The start of a message.  Student 0 stands for the count, which comes
// before any student.
text_line
message(int student_no)
{
	text_line l;
	add(&l, "roster: ");
	if (student_no > 0)
		add_format(&l, "student %d: ", student_no);
	return l;
}

// Stores a name's token in its field, cut to fit in the roster's encoding;
// says whether it was cut.
bool
store_name(char *name, const token &t)
{
	const std::size_t room = sizeof student::name - 1;
	const bool cut = t.more || t.len > room;
	const std::size_t n = cut ?
	    roster_cut(&this_roster, t.bytes, t.len, room, t.more) :
	    t.len;
	std::memcpy(name, t.bytes, n);
	name[n] = '\0';
	return cut;
}

// Names longer than the field, which wait for the names to decide where
// they are cut (roster_encoding.h): each one's field, student and token.
struct long_name {
	char *name;
	int student_no;
	token seen;
};
long_name waiting[Maxsize];
int waiting_count = 0;

// Cuts the names that waited, in the encoding the names read so far say,
// and says what was dropped of each, in record order.
void
cut_waiting(std::FILE *err)
{
	for (int i = 0; i < waiting_count; ++i) {
		const long_name &n = waiting[i];
		store_name(n.name, n.seen);
		text_line l = message(n.student_no);
		add(&l, "name ");
		add_token(&l, n.seen);
		add_format(&l, " is longer than %d bytes; kept as ",
		    static_cast<int>(sizeof student::name) - 1);
		add_quoted(&l, n.name, std::strlen(n.name));
		add(&l, "\n");
		write_line(err, l);
	}
	waiting_count = 0;
}

// Says what the input failed on, after the warnings of the names before.
void
report_failure(std::FILE *err, int student_no, const char *field,
    scan_status status, const token &t)
{
	cut_waiting(err);
	if (status == scan_status::read_error) {
		text_line l = message(0);
		add_format(&l, "read error: %s\n", std::strerror(t.error));
		write_line(err, l);
		return;
	}
	text_line l = message(student_no);
	add_format(&l, "expected %s, found ", field);
	if (status == scan_status::end) {
		add(&l, "end of input");
	} else {
		add_token(&l, t);
		if (status == scan_status::out_of_range)
			add(&l, " (out of range)");
	}
	add(&l, "\n");
	write_line(err, l);
}

bool
read_int(std::FILE *in, std::FILE *err, int *value, int student_no,
    const char *field)
{
	token t{};
	const scan_status status = scan_int(in, value, &t);
	if (status == scan_status::ok)
		return true;
	report_failure(err, student_no, field, status, t);
	return false;
}

bool
read_name(std::FILE *in, std::FILE *err, char (&name)[sizeof student::name],
    int student_no)
{
	token t{};
	const scan_status status = scan_name(in, name, &t);
	if (status == scan_status::ok)
		return true;
	if (status != scan_status::name_cut) {
		report_failure(err, student_no, "the name", status, t);
		return false;
	}
	// The record is kept, and the cut said once the names decide it.
	waiting[waiting_count++] = {name, student_no, t};
	if (!cut_waits())
		cut_waiting(err);
	return true;
}

bool
read_student(std::FILE *in, std::FILE *err, student *rec, int student_no)
{
	return read_int(in, err, &rec->num, student_no, "the student number") &&
	    read_name(in, err, rec->name, student_no) &&
	    read_int(in, err, &rec->computer, student_no,
		"the computer mark") &&
	    read_int(in, err, &rec->math, student_no, "the math mark") &&
	    read_int(in, err, &rec->english, student_no, "the English mark");
}

// Reads past a UTF-8 byte order mark at the start of the input, which
// some editors save and which is no token, and declares the roster UTF-8;
// reads nothing if the input starts otherwise.  Returns
// ok then; utf16 for a UTF-16 mark, after which nothing is read;
// not_number, with seen holding the token, for bytes that start a mark but are
// none, which the count would fail on as well; and read_error for a read
// that failed.
scan_status
skip_byte_order_mark(std::FILE *in, token *seen)
{
	*seen = token{};
	this_roster = roster_text{};
	int c = next_byte(in);
	const char *mark = nullptr;
	switch (c) {
	case 0xef:
		mark = "\xef\xbb\xbf";
		break;
	case 0xff:
		mark = "\xff\xfe";
		break;
	case 0xfe:
		mark = "\xfe\xff";
		break;
	default:
		// The common case: one byte read, and put back.
		if (c != EOF)
			put_back(c, in);
		return unless_read_fault(c, in, seen, scan_status::ok);
	}
	const std::size_t size = std::strlen(mark);
	keep(seen, c);
	while (seen->len < size) {
		c = next_byte(in);
		if (c != static_cast<unsigned char>(mark[seen->len]))
			break;
		keep(seen, c);
	}
	if (read_fault(c, in, seen))
		return scan_status::read_error;
	if (seen->len == size && mark[0] == '\xef') {
		this_roster.utf8_mark = true;
		return scan_status::ok;
	}
	if (seen->len == size)
		return scan_status::utf16;
	// No mark, but the start of a token that is no number.
	if (c != EOF && !is_space(c)) {
		keep(seen, c);
		c = finish_token(in, seen);
	}
	return unless_read_fault(c, in, seen, scan_status::not_number);
}

// Reads past a byte order mark; says what is wrong with one that is not
// UTF-8's.
bool
read_start(std::FILE *in, std::FILE *err)
{
	token t{};
	const scan_status status = skip_byte_order_mark(in, &t);
	if (status == scan_status::ok)
		return true;
	if (status == scan_status::utf16) {
		text_line l = message(0);
		add(&l,
		    "the input is UTF-16 text; save it as UTF-8 or in the "
		    "system's code page\n");
		write_line(err, l);
		return false;
	}
	report_failure(err, 0, "the number of students", status, t);
	return false;
}

// Reads the count and refuses one the roster cannot hold before any
// record is asked for.
bool
read_count(std::FILE *in, std::FILE *err, int *n)
{
	if (!read_int(in, err, n, 0, "the number of students"))
		return false;
	if (*n <= Maxsize)
		return true;
	text_line l = message(0);
	add_format(&l, "too many students: %d (at most %d)\n", *n, Maxsize);
	write_line(err, l);
	return false;
}

// Writes a prompt.  Before a read that may wait it is sent on at once, so
// that it shows before the program waits for the answer, through a pipe
// too.  A write that fails leaves its mark on the stream, and is reported
// with the report's (flush_output).
void
prompt(const char *text, std::FILE *out, input_kind from)
{
	text_line l;
	add(&l, text);
	add(&l, "\n");
	write_line(out, l);
	if (from == input_kind::waits)
		static_cast<void>(flush_lines(out));
}

// The roster that read_roster last read whole from a file, for the check
// of what follows it; none while no roster has been.
struct whole_roster {
	bool read = false;
	int count = 0;
};
whole_roster last_roster;

} // namespace

scan_status
scan_int(std::FILE *in, int *value, token *seen)
{
	*seen = token{};
	int c = skip_space(in);
	if (c == EOF)
		return unless_read_fault(c, in, seen, scan_status::end);
	const bool negative = c == '-';
	if (c == '+' || c == '-') {
		keep(seen, c);
		c = next_byte(in);
	}
	if (!is_digit(c)) {
		if (c != EOF && !is_space(c)) {
			keep(seen, c);
			c = finish_token(in, seen);
		}
		return unless_read_fault(c, in, seen, scan_status::not_number);
	}
	// The magnitude of the most negative int is one more than that of
	// the most positive.
	const std::int64_t limit =
	    std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
	std::int64_t magnitude = 0;
	do {
		keep(seen, c);
		magnitude = magnitude * 10 + (c - '0');
		if (magnitude > limit) {
			// Only as many more digits as the message shows.
			while (!seen->more) {
				c = next_byte(in);
				if (!is_digit(c))
					break;
				keep(seen, c);
			}
			return unless_read_fault(c, in, seen,
			    scan_status::out_of_range);
		}
		c = next_byte(in);
	} while (is_digit(c));
	if (read_fault(c, in, seen))
		return scan_status::read_error;
	// A byte glued to the number (12Ann) starts the next token; white
	// space would only be skipped again.
	if (c != EOF && !is_space(c))
		put_back(c, in);
	*value = static_cast<int>(negative ? -magnitude : magnitude);
	return scan_status::ok;
}

scan_status
scan_name(std::FILE *in, char (&name)[sizeof student::name], token *seen)
{
	*seen = token{};
	int c = skip_space(in);
	if (c == EOF)
		return unless_read_fault(c, in, seen, scan_status::end);
	// The whole token is read, however long; only its start is kept.
	// A name of ASCII, as most are, says nothing of the encoding.
	int bits = 0;
	do {
		keep(seen, c);
		bits |= c;
		c = next_byte(in);
	} while (c != EOF && !is_space(c));
	if (read_fault(c, in, seen))
		return scan_status::read_error;
	if (bits >= 0x80)
		see_name(&this_roster, seen->bytes, seen->len, seen->more);
	const bool cut = store_name(name, *seen);
	return cut ? scan_status::name_cut : scan_status::ok;
}

bool
read_roster(std::FILE *in, std::FILE *out, std::FILE *err, student *s,
    input_kind from)
{
	last_roster = whole_roster{};
	prompt(count_prompt, out, from);
	int n = 0;
	if (!read_start(in, err) || !read_count(in, err, &n)) {
		Count = 0;
		return false;
	}
	prompt(record_prompt, out, from);
	int i = 0;
	while (i < n && read_student(in, err, &s[i], i + 1))
		++i;
	cut_waiting(err);
	// Only records read whole are in use; a count of 0 or below asks
	// for none and so is read whole.
	Count = i;
	if (i < n)
		return false;
	if (from == input_kind::file)
		last_roster = whole_roster{true, n};
	return true;
}

bool
check_rest(std::FILE *in, std::FILE *err)
{
	if (!last_roster.read)
		return true;
	token t{};
	const int c = skip_space(in);
	if (read_fault(c, in, &t)) {
		report_failure(err, 0, "", scan_status::read_error, t);
		return false;
	}
	if (c == EOF)
		return true;
	// The count is most likely one too low, and the students after it
	// are left out of the report: say where the reading stopped.
	const int n = last_roster.count;
	text_line l = message(0);
	if (n > 0)
		add_format(&l,
		    "the count is %d; the input after student %d was not "
		    "read\n",
		    n, n);
	else
		add_format(&l,
		    "the count is %d; the input after it was not "
		    "read\n",
		    n);
	write_line(err, l);
	return true;
}

void
write_report(std::FILE *out, const student *s)
{
	for (int i = 0; i < Count; ++i) {
		text_line l;
		add_format(&l, "%d\t%s\t%d\t%d\t%d\t%.2f\n", s[i].num,
		    s[i].name, s[i].computer, s[i].math, s[i].english,
		    s[i].avg);
		write_line(out, l);
	}
}

bool
new_student(student *s)
{
	// Standard input is descriptor 0 everywhere.  A regular file is all
	// there: reading it never waits.
	struct stat st {};
	const bool file = fstat(0, &st) == 0 && S_ISREG(st.st_mode);
	return read_roster(stdin, stdout, stderr, s,
	    file ? input_kind::file : input_kind::waits);
}

void
output_student(const student *s)
{
	write_report(stdout, s);
}

bool
check_rest_of_input()
{
	return check_rest(stdin, stderr);
}

bool
flush_output()
{
	if (flush_lines(stdout))
		return true;
	text_line l = message(0);
	add_format(&l, "write error: %s\n", std::strerror(errno));
	write_line(stderr, l);
	return false;
}
