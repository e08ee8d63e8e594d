// Runs the built program on a table of inputs and checks the bytes of its
// standard output and standard error, and its exit status.  Every run has
// its locale pinned (LC_ALL).  The same table runs the program under
// valgrind, and a Windows build under wine, through ROSTER_RUNNER.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iconv.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "catalog.h"
#include "repeat.h"
#include "said.h"
#include "said_text.h"

namespace {

using namespace std::string_literals;

struct outcome {
	std::string out;
	std::string err;
	int status = -1; // exit status, or -1 if the program did not exit
};

// A file in the test's own temporary folder, removed afterwards.
class temp_file {
public:
	temp_file()
	{
		const char *dir = std::getenv("TMPDIR");
		path_ = std::string(dir != nullptr ? dir : "/tmp") +
		    "/roster-e2e-XXXXXX";
		const int fd = mkstemp(path_.data());
		if (fd < 0)
			throw std::runtime_error("mkstemp failed");
		close(fd);
	}
	~temp_file() { unlink(path_.c_str()); }
	temp_file(const temp_file &) = delete;
	temp_file &operator=(const temp_file &) = delete;

	const char *path() const { return path_.c_str(); }

	void write(const std::string &bytes) const
	{
		std::FILE *f = std::fopen(path(), "wb");
		if (f == nullptr ||
		    std::fwrite(bytes.data(), 1, bytes.size(), f) !=
			bytes.size() ||
		    std::fclose(f) != 0)
			throw std::runtime_error(
			    "writing a temporary file failed");
	}

	std::string read() const
	{
		std::string bytes;
		std::FILE *f = std::fopen(path(), "rb");
		if (f == nullptr)
			throw std::runtime_error(
			    "reading a temporary file failed");
		for (int c = std::getc(f); c != EOF; c = std::getc(f))
			bytes.push_back(static_cast<char>(c));
		std::fclose(f);
		return bytes;
	}

private:
	std::string path_;
};

void
redirect(const char *path, int flags, int fd)
{
	const int opened = open(path, flags);
	if (opened < 0 || dup2(opened, fd) < 0)
		_exit(126);
	close(opened);
}

// Where the program's standard input comes from and its standard output
// goes: a path, or a pipe to and from the test; and its locale.
struct wiring {
	const char *stdin_path = nullptr;  // else the input through a pipe
	const char *stdout_path = nullptr; // else a pipe back to the test
	const char *stderr_path = nullptr; // else a file the test reads
	bool close_stdin = false;
	bool close_stdout = false;
	std::vector<std::string> args;
	std::string locale = "C"; // LC_ALL
	std::string locale_path;  // LOCPATH, for a locale made for the tests
	std::string language;     // LANGUAGE, where set
	// Where set, LC_MESSAGES, and locale is LC_CTYPE instead of LC_ALL:
	// the messages' language apart from the character set.
	std::string messages;
	const char *program = ROSTER_EXE;
};

// The LOCPATH of a locale that the C library does not carry ready-made,
// from the folder that the build's locales fixture made (locales.sh); ""
// for one that is built in; or nothing if the fixture could not make it.
std::optional<std::string>
locale_path(const std::string &locale)
{
	if (locale == "C" || locale == "POSIX" || locale == "C.UTF-8")
		return "";
	if (!std::filesystem::exists(
		std::string(ROSTER_LOCALES) + "/" + locale + "/LC_CTYPE"))
		return std::nullopt;
	return ROSTER_LOCALES;
}

// Gives w the LOCPATH of its locale; where the locales fixture could not
// make it, skips the test, but fails it in CI, whose set-up installs the
// sources (.ci/run): a row must not go unchecked there unseen.  False
// where the test is to end.
bool
use_locale(wiring *w)
{
	const std::optional<std::string> path = locale_path(w->locale);
	if (!path && std::getenv("CI") != nullptr)
		ADD_FAILURE()
		    << "the locale " << w->locale
		    << " is not in " ROSTER_LOCALES
		       ", though CI is set: tests/locales.sh makes it, if "
		       "it is among its recipes, and locales.make says why not";
	else if (!path)
		// GTEST_SKIP returns, which only a function of no value may.
		[w] {
			GTEST_SKIP() << "the locale " << w->locale
				     << " is not in " ROSTER_LOCALES
					": locales.make says why (Debian's "
					"locales package holds the sources)";
		}();
	else
		w->locale_path = *path;
	return path.has_value();
}

// The command line that runs the program: ROSTER_RUNNER, if set, is a
// command put before it (valgrind and its options, say), split at blanks.
std::vector<std::string>
command_line(const char *program, const std::vector<std::string> &args)
{
	std::vector<std::string> words;
	if (const char *runner = std::getenv("ROSTER_RUNNER")) {
		std::istringstream split(runner);
		for (std::string w; split >> w;)
			words.push_back(w);
	}
	words.emplace_back(program);
	words.insert(words.end(), args.begin(), args.end());
	return words;
}

std::string
drain(int fd)
{
	std::string bytes;
	char buf[4096];
	ssize_t n = 0;
	while ((n = read(fd, buf, sizeof buf)) > 0)
		bytes.append(buf, static_cast<std::size_t>(n));
	return bytes;
}

// Starts the program with its standard input from in and its standard
// output to out, where the wiring names no path for them, and its standard
// error to the file err_path.  Every descriptor the test opens is
// close-on-exec, so that the program holds none but these: a pipe's end
// it held would keep the pipe open.
pid_t
spawn(const wiring &w, int in, int out, const char *err_path)
{
	std::vector<std::string> words = command_line(w.program, w.args);
	std::vector<char *> argv;
	for (std::string &word : words)
		argv.push_back(word.data());
	argv.push_back(nullptr);
	const pid_t pid = fork();
	if (pid < 0)
		throw std::runtime_error("fork failed");
	if (pid != 0)
		return pid;
	// The program meets a closed pipe as any program would.
	std::signal(SIGPIPE, SIG_DFL);
	if (w.messages.empty()) {
		setenv("LC_ALL", w.locale.c_str(), 1);
	} else {
		unsetenv("LC_ALL");
		setenv("LC_CTYPE", w.locale.c_str(), 1);
		setenv("LC_MESSAGES", w.messages.c_str(), 1);
	}
	if (!w.locale_path.empty())
		setenv("LOCPATH", w.locale_path.c_str(), 1);
	if (!w.language.empty())
		setenv("LANGUAGE", w.language.c_str(), 1);
	else
		unsetenv("LANGUAGE");
	if (w.close_stdin)
		close(0);
	else if (w.stdin_path != nullptr)
		redirect(w.stdin_path, O_RDONLY, 0);
	else
		dup2(in, 0);
	if (w.close_stdout)
		close(1);
	else if (w.stdout_path != nullptr)
		redirect(w.stdout_path, O_WRONLY, 1);
	else
		dup2(out, 1);
	redirect(w.stderr_path != nullptr ? w.stderr_path : err_path,
	    O_WRONLY | O_TRUNC, 2);
	execvp(argv[0], argv.data());
	_exit(127);
}

struct pipe_ends {
	int read = -1;
	int write = -1;
};

pipe_ends
make_pipe()
{
	int ends[2];
	if (pipe2(ends, O_CLOEXEC) != 0)
		throw std::runtime_error("pipe failed");
	return {ends[0], ends[1]};
}

void
write_all(int fd, const std::string &bytes)
{
	std::size_t done = 0;
	while (done < bytes.size()) {
		const ssize_t n = write(fd, bytes.data() + done,
		    bytes.size() - done);
		if (n <= 0)
			break;
		done += static_cast<std::size_t>(n);
	}
}

int
exit_status(int status)
{
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

outcome
run_once(const std::string &input, const wiring &w)
{
	temp_file err;
	const pipe_ends in = make_pipe();
	const pipe_ends out = make_pipe();
	const pid_t pid = spawn(w, in.read, out.write, err.path());
	close(in.read);
	close(out.write);
	// The program may stop reading early; what it leaves unread is
	// dropped rather than killing the test.  Inputs here fit in a pipe's
	// buffer or are read whole before the program writes more than the
	// pipe holds.
	std::signal(SIGPIPE, SIG_IGN);
	if (w.stdin_path == nullptr)
		write_all(in.write, input);
	close(in.write);
	outcome o;
	o.out = drain(out.read);
	close(out.read);
	int status = 0;
	waitpid(pid, &status, 0);
	o.status = exit_status(status);
	o.err = err.read();
	return o;
}

// Whether the program under test is a Windows build (run under wine).
#ifdef ROSTER_TARGET_WINDOWS
constexpr bool windows = true;
#else
constexpr bool windows = false;
#endif

// Whether a run under wine failed before the program did anything: now and
// then on a busy machine wine itself gives up, with status 1 and nothing
// written.  The program never ends so: it writes its first prompt before
// it reads, and says on standard error why it fails.
bool
wine_gave_up(const outcome &o, const wiring &w)
{
	if (!windows || o.status != 1 || !o.err.empty() || w.close_stdout)
		return false;
	return w.stdout_path != nullptr ?
	    std::filesystem::file_size(w.stdout_path) == 0 :
	    o.out.empty();
}

// Runs the program once; under wine, once more where wine gave up.
outcome
run(const std::string &input, const wiring &w)
{
	const outcome o = run_once(input, w);
	return wine_gave_up(o, w) ? run_once(input, w) : o;
}

// The usual run: input from a file, output to a file.
outcome
run_with_files(const std::string &input, wiring w = {})
{
	temp_file in;
	temp_file out;
	in.write(input);
	w.stdin_path = in.path();
	w.stdout_path = out.path();
	outcome o = run("", w);
	o.out = out.read();
	return o;
}

// The bytes that reach a stream when the program writes these lines.  The
// table holds what a Unix build writes; under the Windows C runtime's text
// mode each line feed the program writes reaches the stream as a carriage
// return and a line feed.
std::string
as_written(const std::string &lines)
{
	if (!windows)
		return lines;
	std::string bytes;
	for (const char c : lines) {
		if (c == '\n')
			bytes += '\r';
		bytes += c;
	}
	return bytes;
}

const std::string count_prompt = "please enter the number of the student:\n";
const std::string prompts = count_prompt +
    "please enter the information of the student:\n";

const std::string worked_input =
    "3\n101 Ann 90 85 77\n102 Ben 60 70 81\n103 Eve 59 60 60\n";
const std::string worked_report = prompts +
    "101\tAnn\t90\t85\t77\t84.00\n"
    "102\tBen\t60\t70\t81\t70.33\n"
    "103\tEve\t59\t60\t60\t59.67\n";

// A roster's bytes.  Every process of the suite builds the tables, and
// gtest copies each case several times as it registers them: a run of
// megabytes is therefore only described here and made when its test runs.
struct roster_text {
	std::string head;
	std::size_t run_length = 0;
	char run_byte = 0;
	std::string tail;

	roster_text(std::string text) : head(std::move(text)) {}
	roster_text(const char *text) : head(text) {}
	roster_text(std::string before, std::size_t length, char byte,
	    std::string after)
	    : head(std::move(before)), run_length(length), run_byte(byte),
	      tail(std::move(after))
	{
	}

	std::string bytes() const
	{
		return head + std::string(run_length, run_byte) + tail;
	}
};

struct e2e_case {
	std::string what;
	roster_text input;
	std::string out;
	std::string err;
	int status;
	const char *locale = "C";
};

std::ostream &
operator<<(std::ostream &os, const e2e_case &c)
{
	return os << c.what;
}

class Program : public testing::TestWithParam<e2e_case> {};

// Under wine, the locale that every run of the table is given instead of
// its own, if one is: wine sets the Windows code pages from it.  The table
// holds for any locale whose ANSI code page cuts as GBK does (1252, 936).
#ifdef ROSTER_WINE_LOCALE
const char *const wine_locale = ROSTER_WINE_LOCALE;
#else
const char *const wine_locale = nullptr;
#endif

// Whether a run in locale needs the C library's character set converters:
// the program takes UTF-8 and GB18030's family (GBK, and GB2312 in zh_CN)
// by its own rules, and any other encoding of a locale through them.
bool
needs_converters(const std::string &locale)
{
	if (locale == "C" || locale == "POSIX" || locale == "zh_CN")
		return false;
	for (const char *own : {".UTF-8", ".GBK", ".GB18030"})
		if (locale.ends_with(own))
			return false;
	return true;
}

// The cross compilers' C library for ARM, which qemu-user runs the program
// on where ROSTER_NO_CONVERTERS is set, carries none of its converters: a
// row that needs them is tried on Debian 11's library, which has them.
bool
converters_missing()
{
	return std::getenv("ROSTER_NO_CONVERTERS") != nullptr;
}

// Runs a case, its input from a file and its output to one, or both
// through pipes, and checks what the program wrote and its exit status.
void
check_case(const e2e_case &c, bool pipes)
{
	wiring w;
	w.locale = wine_locale != nullptr ? wine_locale : c.locale;
	// The table's rows are of encodings, and take the locale's character
	// set (and under wine its code pages); their messages stay English,
	// where a program with its catalog beside it (a package's; the
	// Windows program carries its own) would speak Chinese in a Chinese
	// locale.  The rows of the Language table try that.
	w.messages = "C";
	if (!use_locale(&w))
		return;
	if (converters_missing() && needs_converters(w.locale))
		GTEST_SKIP()
		    << "the C library given has no converter for " << w.locale;
	const std::string input = c.input.bytes();
	const outcome o = pipes ? run(input, w) : run_with_files(input, w);
	EXPECT_EQ(o.out, as_written(c.out));
	EXPECT_EQ(o.err, as_written(c.err));
	EXPECT_EQ(o.status, c.status);
}

TEST_P(Program, PrintsExactlyTheExpectedBytes)
{
	check_case(GetParam(), false);
}

// Each table of cases runs whole, but where a start of the program costs
// minutes (the 32-bit Windows build under wine and qemu): there,
// ROSTER_E2E_SAMPLE runs four rows, picked at the end.
#ifdef ROSTER_E2E_SAMPLE
#define ROSTER_TABLE(suite, rows)
#else
#define ROSTER_TABLE(suite, rows)                                              \
	INSTANTIATE_TEST_SUITE_P(suite, Program, testing::ValuesIn(rows))
#endif

// A full roster, the number, name and marks taken from the index.
std::string
full_roster(bool report)
{
	static const char *const thirds[] = {".00", ".33", ".67"};
	std::string text = report ? prompts : "50\n";
	for (int i = 1; i <= 50; ++i) {
		const std::string n = std::to_string(i);
		if (report)
			text += n + "\tS" + n + "\t" + n + "\t0\t0\t" +
			    std::to_string(i / 3) + thirds[i % 3] + "\n";
		else
			text += n + " S" + n + " " + n + " 0 0\n";
	}
	return text;
}

const std::string gbk_name = "\xd5\xc5\xc8\xfd"; // two GBK characters
const std::string ouyang_xiuyuan =
    "\xe6\xac\xa7\xe9\x98\xb3\xe4\xbf\xae\xe8\xbf\x9c"; // in UTF-8
// 俰嘲执馩 in UTF-8, whose bytes are GBK's 淇板槻鎵чΙ as well.
const std::string valid_both =
    "\xe4\xbf\xb0\xe5\x98\xb2\xe6\x89\xa7\xe9\xa6\xa9";

// clang-format off
const std::vector<e2e_case> well_formed = {
    e2e_case{"the worked example", worked_input, worked_report, "", 0},
    e2e_case{"all on one line", "3 101 Ann 90 85 77 102 Ben 60 70 81 103 Eve 59 60 60", worked_report, "", 0},
    e2e_case{"records split over lines, CRLF ends",
	"3\r\n101\r\nAnn\r\n90 85\r\n77 102 Ben\r\n60\r\n70 81\r\n103 Eve 59 60 60\r\n", worked_report, "", 0},
    e2e_case{"every white space byte", "3\v101\fAnn\t90 85\r77\n102 Ben 60 70 81 103 Eve 59 60 60", worked_report, "", 0},
    e2e_case{"a count of 0", "0\n", prompts, "", 0},
    e2e_case{"a count of 0, then a record", "0\n101 Ann 90 85 77\n", prompts,
	said_line(said::rest_after_zero, {"0", "\"101\"", "2"}), 0},
    e2e_case{"a negative count, then a record", "-4\n101 Ann 90 85 77\n", prompts,
	said_line(said::rest_after_zero, {"-4", "\"101\"", "2"}), 0},
    e2e_case{"a full roster", full_roster(false), full_roster(true), "", 0},
    // A student number's leading zeros, which the report leaves out, are
    // warned of; a mark's change nothing.
    e2e_case{"signs and leading zeros; a name of digits", "1\n007 007 +85 -5 090\n", prompts + "7\t007\t85\t-5\t90\t56.67\n",
	said_line(said::leading_zero, {"1", "7", "2", "\"007\""}), 0},
    e2e_case{"a number glued to a name", "1\n12Ann 90 80 70\n", prompts + "12\tAnn\t90\t80\t70\t80.00\n", "", 0},
    e2e_case{"digits glued to a name", "1\n5 Ann90 1 2 3\n", prompts + "5\tAnn90\t1\t2\t3\t2.00\n", "", 0},
    e2e_case{"a name of nine bytes", "1\n5 ABCDEFGHI 1 2 3\n", prompts + "5\tABCDEFGHI\t1\t2\t3\t2.00\n", "", 0},
    e2e_case{"GBK name bytes pass through", "1\n5 " + gbk_name + " 1 2 3\n", prompts + "5\t" + gbk_name + "\t1\t2\t3\t2.00\n", "", 0},
    e2e_case{"averages near zero", "3\n1 A 0 0 0\n2 B -1 0 0\n3 C -5 3 0\n",
	prompts + "1\tA\t0\t0\t0\t0.00\n2\tB\t-1\t0\t0\t-0.33\n3\tC\t-5\t3\t0\t-0.67\n", "", 0},
    e2e_case{"the ends of the 32-bit range", "2\n2147483647 Max 2147483647 0 0\n-2147483648 Min -2147483648 0 0\n",
	prompts + "2147483647\tMax\t2147483647\t0\t0\t715827882.33\n-2147483648\tMin\t-2147483648\t0\t0\t-715827882.67\n", "", 0},
    e2e_case{"sums beyond 32 bits", "2\n1 Max 2147483647 2147483647 2147483647\n2 Min -2147483648 -2147483648 -2147483648\n",
	prompts + "1\tMax\t2147483647\t2147483647\t2147483647\t2147483647.00\n"
	"2\tMin\t-2147483648\t-2147483648\t-2147483648\t-2147483648.00\n", "", 0},
    e2e_case{"a record past the count: the report as the count asks, and a warning", worked_input + "104 Liu 70 70 70\n",
	worked_report, said_line(said::rest_after_count, {"3", "3", "\"104\"", "5"}), 0},
    e2e_case{"input after the last record is shown nowhere but its first token, escaped",
	"1\n1 A 1 2 3 junk\x1b[2J -99999999999999 \0\xff"s, prompts + "1\tA\t1\t2\t3\t2.00\n",
	said_line(said::rest_after_count, {"1", "1", "\"junk\\x1b[2J\"", "2"}) + said_line(said::row_too_long, {"2", "5"}), 0},
    e2e_case{"only white space after the last record: no warning", "1\n1 A 1 2 3 \r\n\t\v\f\n\n",
	prompts + "1\tA\t1\t2\t3\t2.00\n", "", 0},
    // Once read as 3, and ".5" named as input past the count.
    e2e_case{"a half mark as the last mark is an error", "1\n1 A 1 2 3.5\n", prompts,
	said_line(said::english.not_whole, {"1", "1", "2", "\"3.5\""}), 1},
    // A mark's, whose leading zeros are not warned of, as a student
    // number's are.
    e2e_case{"a valid number longer than any buffer", {"1\n7 A ", 1 << 20, '0', "1 2 3\n"}, prompts + "7\tA\t1\t2\t3\t2.00\n", "", 0}};
// clang-format on
ROSTER_TABLE(WellFormed, well_formed);

// clang-format off
const std::vector<e2e_case> bad_count = {
    e2e_case{"a count above 50", "51\n1 A 1 2 3\n", count_prompt,
	said_line(said::too_many, {"1", "51", "50"}), 1},
    e2e_case{"the largest count", "2147483647\n", count_prompt, said_line(said::too_many, {"1", "2147483647", "50"}), 1},
    e2e_case{"no input at all", "", count_prompt, said_line(said::count.end, {}), 1},
    e2e_case{"white space only", " \r\n\t\n", count_prompt, said_line(said::count.end, {}), 1},
    e2e_case{"a word for a count", "three\n", count_prompt, said_line(said::count.found, {"1", "\"three\""}), 1},
    e2e_case{"a header row for a count", "No\tName\tComputer\tMath\tEnglish\n1\tAnn\t1\t2\t3\n", count_prompt,
	said_line(said::count.found, {"1", "\"No\""}) + said_line(said::header_row, {"1"}), 1},
    e2e_case{"a count past 32 bits", "4294967299\n", count_prompt,
	said_line(said::count.out_of_range, {"1", "\"4294967299\""}), 1},
    e2e_case{"a count below 32 bits", "-2147483649\n", count_prompt,
	said_line(said::count.out_of_range, {"1", "\"-2147483649\""}), 1}};
// clang-format on
ROSTER_TABLE(BadCount, bad_count);

// clang-format off
const std::vector<e2e_case> bad_record = {
    e2e_case{"the input ends inside a record", "2\n101 Ann 90 85 77\n102 Ben 60 70",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n", said_line(said::english.end, {"2", "102", "3"}), 1},
    e2e_case{"the input ends before the name", "1\n5\n", prompts, said_line(said::name.end, {"1", "5", "2"}), 1},
    e2e_case{"the input ends before a record", "2\n101 Ann 90 85 77\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n", said_line(said::number.end, {"2"}), 1},
    e2e_case{"a word for a mark stops the reading", "3\n1 A 1 2 3\n2 B 4 x 6\n3 C 7 8 9\n",
	prompts + "1\tA\t1\t2\t3\t2.00\n", said_line(said::math.found, {"2", "2", "3", "\"x\""}), 1},
    // Once read as 85, the message then naming the English mark ".5".
    e2e_case{"a half mark is named at its own field", "2\n1 A 90 85.5 77\n2 B 1 1 1\n", prompts,
	said_line(said::math.not_whole, {"1", "1", "2", "\"85.5\""}), 1},
    e2e_case{"a name for a number", "1\nAnn 101 90 85 77\n", prompts,
	said_line(said::number.found, {"1", "2", "\"Ann\""}) + said_line(said::header_row, {"2"}), 1},
    // Once read as 2, the message then naming student 1's number ".5".
    e2e_case{"a count with a fraction is no count", "2.5\n1 A 1 1 1\n", count_prompt,
	said_line(said::count.not_whole, {"1", "\"2.5\""}), 1},
    e2e_case{"a mark past 32 bits", "1\n1 A 2147483648 0 0\n", prompts,
	said_line(said::computer.out_of_range, {"1", "1", "2", "\"2147483648\""}), 1},
    e2e_case{"a student number below 32 bits", "2\n1 A 1 1 1\n-2147483649 B 1 1 1\n", prompts + "1\tA\t1\t1\t1\t1.00\n",
	said_line(said::number.out_of_range, {"2", "3", "\"-2147483649\""}), 1},
    e2e_case{"a huge number is shown cut short", {"1\n1 A 1 ", 1 << 20, '9', " 1\n"}, prompts,
	said_line(said::math.out_of_range, {"1", "1", "2", "\"" + std::string(32, '9') + "\"..."}), 1},
    e2e_case{"control bytes are escaped", "1\n1 A 1 \x01\x1b[2J\x1f\x7f\"\\ 1\n", prompts,
	said_line(said::math.found, {"1", "1", "2", "\"\\x01\\x1b[2J\\x1f\\x7f\\\"\\\\\""}), 1}};
// clang-format on
ROSTER_TABLE(BadRecord, bad_record);

// A name as a message shows it at a terminal in locale, where the roster
// holds it in from ("UTF-8", or "GB18030", GBK's too): each character
// converted to the locale's character set by the C library's converter,
// one that the set lacks as \xNN for each of its bytes; as it is in a
// locale of the same set, or of one rosters do not come in (C).
std::string
shown_at(const std::string &bytes, const char *from, const std::string &locale)
{
	const char *to = locale.ends_with("UTF-8") ? "UTF-8" :
	    locale.ends_with(".GBK")               ? "GBK" :
	    locale.ends_with(".GB18030")           ? "GB18030" :
						     from;
#ifdef ROSTER_TARGET_WINDOWS
	// Under wine the words are in the ANSI code page of wine's locale:
	// 936 for a Chinese one, into which UTF-8 is converted, and whose own
	// GB18030's names are (wine has no 54936); no text is converted into
	// another (1252), where bytes not UTF-8 are the code page's own.
	const std::string wine = wine_locale != nullptr ? wine_locale : locale;
	to = wine.starts_with("zh_CN") && std::strcmp(from, "UTF-8") == 0 ?
	    "CP936" :
	    from;
#endif
	if (std::strcmp(to, from) == 0)
		return bytes;
	// Where the C library given has no converters, none converts.
	const bool convert = !converters_missing();
	const bool utf8 = std::strcmp(from, "UTF-8") == 0;
	std::string shown;
	for (std::size_t i = 0; i < bytes.size();) {
		const auto c = static_cast<unsigned char>(bytes[i]);
		const bool four = i + 1 < bytes.size() && bytes[i + 1] >= '0' &&
		    bytes[i + 1] <= '9';
		std::size_t n = c < 0x80 ? 1 :
		    utf8                 ? (c >= 0xf0        ? 4 :
						   c >= 0xe0 ? 3 :
							       2) :
		    four                 ? 4 :
					   2;
		n = std::min(n, bytes.size() - i);
		std::string out(8, '\0');
		iconv_t cd = iconv_open(to, from);
		// iconv never writes through its input's pointer.
		char *in = const_cast<char *>(bytes.data()) + i;
		std::size_t in_left = n, out_left = out.size();
		char *o = out.data();
		const bool whole = c < 0x80 ||
		    (convert && iconv(cd, &in, &in_left, &o, &out_left) == 0);
		iconv_close(cd);
		if (c < 0x80) {
			shown += bytes[i];
		} else if (whole) {
			shown += out.substr(0, out.size() - out_left);
		} else {
			for (std::size_t k = 0; k < n; ++k) {
				char hex[5];
				std::snprintf(hex, sizeof hex, "\\x%02x",
				    static_cast<unsigned char>(bytes[i + k]));
				shown += hex;
			}
		}
		i += n;
	}
	return shown;
}

// UTF-8 bytes as a message shows them in a UTF-8 locale: as they are, but
// under wine in a Chinese locale, in its code page.
std::string
utf8_shown(const std::string &bytes)
{
	return shown_at(bytes, "UTF-8", "C.UTF-8");
}

// A one-student roster whose name is cut, read in a locale, the name in
// from (shown_at) where the message converts it.  A name of more than 32
// bytes shows in the message as its view: its first bytes, cut where a
// character ends, and "...".
e2e_case
cut_name(const char *what, const char *locale, const std::string &name,
    const std::string &kept, const std::string &view = "",
    const char *from = "")
{
	const auto at = [locale, from](const std::string &bytes) {
		return *from == '\0' ? bytes : shown_at(bytes, from, locale);
	};
	const std::string shown = view.empty() ? "\"" + at(name) + "\"" :
						 "\"" + at(view) + "\"...";
	return {what, "1\n1 " + name + " 1 2 3\n",
	    prompts + "1\t" + kept + "\t1\t2\t3\t2.00\n",
	    said_line(said::long_name,
		{"1", "1", "2", shown, "9", "\"" + at(kept) + "\""}),
	    0, locale};
}

// What is said of student 1, number 1, named Christophe.
const std::string christophe_cut = said_line(said::long_name,
    {"1", "1", "2", "\"Christophe\"", "9", "\"Christoph\""});

// clang-format off
const std::vector<e2e_case> long_name = {
    e2e_case{"a name of ten bytes is cut and the record kept", "2\n1 Christophe 90 80 70\n2 Bo 1 2 3\n",
	prompts + "1\tChristoph\t90\t80\t70\t80.00\n2\tBo\t1\t2\t3\t2.00\n",
	christophe_cut, 0},
    cut_name("a GBK character is never split", "C", gbk_name + gbk_name + "\xcd\xf5", gbk_name + gbk_name),
    e2e_case{"a huge name is streamed past", {"1\n1 ", 1 << 22, 'n', " 1 2 3\n"},
	prompts + "1\tnnnnnnnnn\t1\t2\t3\t2.00\n",
	said_line(said::long_name, {"1", "1", "2", "\"" + std::string(32, 'n') + "\"...", "9", "\"nnnnnnnnn\""}), 0},
    // The names decide once the roster stops: the third, read before its
    // bad mark, is GBK, and so is the second cut.
    e2e_case{"the warnings in record order, then the error that stops the roster",
	"3\n1 Christophe 1 2 3\n2 " + valid_both + " 4 5 6\n3 " + gbk_name + " x 1 1\n",
	prompts + "1\tChristoph\t1\t2\t3\t2.00\n2\t" + valid_both.substr(0, 8) + "\t4\t5\t6\t5.00\n",
	christophe_cut +
	said_line(said::long_name, {"2", "2", "3", "\"" + valid_both + "\"", "9", "\"" + valid_both.substr(0, 8) + "\""}) +
	said_line(said::computer.found, {"3", "3", "4", "\"x\""}), 1},
    e2e_case{"the warnings in record order, then the end of input",
	"3\n1 Christophe 1 2 3\n2 " + ouyang_xiuyuan + " 4 5 6\n",
	prompts + "1\tChristoph\t1\t2\t3\t2.00\n2\t" + ouyang_xiuyuan.substr(0, 9) + "\t4\t5\t6\t5.00\n",
	christophe_cut +
	said_line(said::long_name, {"2", "2", "3", "\"" + utf8_shown(ouyang_xiuyuan) + "\"", "9",
	    "\"" + utf8_shown(ouyang_xiuyuan.substr(0, 9)) + "\""}) +
	said_line(said::number.end, {"3"}), 1}};
// clang-format on
ROSTER_TABLE(LongName, long_name);

// A name is cut where a character ends, in the encoding the roster's
// names decide, a file's being a guess: UTF-8 where every name is valid
// UTF-8; else the locale's character set where it has characters of more
// than one byte and every name is valid in it; else by GB18030's rule,
// which is GBK's too.  The Windows build, its input a file, tries UTF-8
// first, then its ANSI code page (1252, 936), which cuts as GB18030.
const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac",
		  grin = "\xf0\x9f\x98\x80";

// clang-format off
const std::vector<e2e_case> in_locales = {
    cut_name("UTF-8: four 3-byte characters keep three", "C.UTF-8", ouyang_xiuyuan, ouyang_xiuyuan.substr(0, 9), "", "UTF-8"),
    cut_name("UTF-8: 1-, 2-, 3- and 4-byte characters", "C.UTF-8", "a" + e_acute + euro + grin + "b", "a" + e_acute + euro, "",
	"UTF-8"),
    cut_name("UTF-8: a 4-byte character that ends at the ninth byte is kept", "C.UTF-8",
	e_acute + euro + grin + "x", e_acute + euro + grin, "", "UTF-8"),
    cut_name("UTF-8 locale, GBK bytes: cut by GBK's pairs, the message in UTF-8", "C.UTF-8", gbk_name + gbk_name + "\xcd\xf5",
	gbk_name + gbk_name, "", "GB18030"),
    cut_name("UTF-8 locale, a name that ends inside a character: cut by GBK's pairs", "C.UTF-8",
	"ABCDEFGH" + euro.substr(0, 2), "ABCDEFGH", "", "GB18030"),
    cut_name("C locale, UTF-8 bytes: cut as UTF-8", "C", ouyang_xiuyuan, ouyang_xiuyuan.substr(0, 9), "", "UTF-8"),
    cut_name("GBK locale: a GBK character, 0xFE as lead byte too, is never split", "zh_CN.GBK",
	"AB" + gbk_name + "\xcd\xf5\xfe\x40", "AB" + gbk_name + "\xcd\xf5", "", "GB18030"),
    cut_name("Latin-1 locale: one byte a character, and not UTF-8, so cut by GBK's pairs", "de_DE.ISO-8859-1",
	"Abcdefgh\xe9x", "Abcdefgh"),
    // Once the locale decided first, and these two kept 8 bytes by
    // GB18030's pairs, splitting a character of UTF-8: a file's names now
    // decide, as on Windows.
    cut_name("GB18030 locale, UTF-8 bytes that are GB18030 too, from a file: cut as UTF-8",
	"zh_CN.GB18030", ouyang_xiuyuan, ouyang_xiuyuan.substr(0, 9), "", "UTF-8"),
    cut_name("GBK locale, UTF-8 bytes that are not GBK: cut as UTF-8", "zh_CN.GBK", ouyang_xiuyuan, ouyang_xiuyuan.substr(0, 9),
	"", "UTF-8"),
    cut_name("GBK locale, UTF-8 bytes that are GBK too, from a file: cut as UTF-8", "zh_CN.GBK",
	valid_both, valid_both.substr(0, 9), "", "UTF-8"),
    cut_name("UTF-8: full-width letters, as a Chinese input method types them, at the top of three bytes", "C.UTF-8",
	times(4, "\xef\xbc\xa1"), times(3, "\xef\xbc\xa1"), "", "UTF-8"),
    cut_name("UTF-8: the last code point, U+10FFFF, keeps whole", "C.UTF-8",
	"A" + times(3, "\xf4\x8f\xbf\xbf"), "A" + times(2, "\xf4\x8f\xbf\xbf"), "", "UTF-8"),
    // Once the name was cut at the NUL byte, in the report as in the field.
    e2e_case{"UTF-8: a NUL byte in a name is named, never a shorter name", "1\n1 " + euro + "\0"s + euro + euro + "x 1 2 3\n",
	prompts, said_line(said::name.nul, {"1", "1", "2",
	    "\"" + utf8_shown(euro) + "\\x00" + utf8_shown(euro + euro) + "x\""}), 1, "C.UTF-8"},
    e2e_case{"UTF-8: a long token in a message is cut between characters", "1\n1 A 1 " + times(11, euro) + " 1\n",
	prompts, said_line(said::math.found, {"1", "1", "2", "\"" + utf8_shown(times(10, euro)) + "\"..."}), 1, "C.UTF-8"},
    e2e_case{"a locale with a decimal comma: the report keeps its full stop", "1\n1 Christophe 60 70 81\n",
	prompts + "1\tChristoph\t60\t70\t81\t70.33\n",
	christophe_cut, 0, "de_DE.UTF-8"}};
// clang-format on
ROSTER_TABLE(Locale, in_locales);

// (The sample runs none of these: a row of each kind is enough there.)
#ifndef ROSTER_E2E_SAMPLE
// A roster as it really comes, in UTF-8, GBK or GB18030, whatever the
// locale: each row runs in the C, zh_CN.GBK and zh_CN.GB18030 locales,
// through pipes.  A character of GB18030 takes four bytes where a lead
// byte 0x81-0xFE is followed by a digit.  The UTF-8 names here end in an
// odd number of bytes 0x80 and up, so that they are not GBK or GB18030
// as well.
struct encoding_row {
	const char *what;
	std::string name;
	std::string kept;
	// The message's view of a name of more than 32 bytes.
	std::string view;
	// The encoding the roster is read in (shown_at).
	const char *from;
};

const std::string ou_gbk = "\xc5\xb7", yang_gbk = "\xd1\xf4",
		  xiu_gbk = "\xd0\xde", yuan_gbk = "\xd4\xb6",
		  shan_gbk = "\xc9\xbd";
const std::string rare = "\x82\x35\x87\x39", // U+4DB6, four bytes
    ji = "\x95\x34\xb2\x35";                 // U+20BB7, past U+FFFF
const std::string ji_utf8 = "\xf0\xa0\xae\xb7", shan = "\xe5\xb1\xb1";

// clang-format off
const encoding_row encoding_rows[] = {
    {"GB18030: a four-byte character across the edge, after pairs", ou_gbk + yang_gbk + xiu_gbk + rare, ou_gbk + yang_gbk + xiu_gbk, "", "GB18030"},
    {"GB18030: one past U+FFFF across the edge", "AB" + ou_gbk + yang_gbk + ji, "AB" + ou_gbk + yang_gbk, "", "GB18030"},
    {"GB18030: a four-byte character before the edge", rare + "ABCDEF", rare + "ABCDE", "", "GB18030"},
    {"GB18030: a four-byte character that ends at the ninth byte", "ABCDE" + rare + "X", "ABCDE" + rare, "", "GB18030"},
    {"GB18030: a four-byte character one byte past the edge", "ABCDEFG" + rare, "ABCDEFG", "", "GB18030"},
    {"GB18030: a four-byte character after the edge", "ABCDEFGHI" + rare, "ABCDEFGHI", "", "GB18030"},
    {"GB18030: digits after a pair are plain digits", ou_gbk + yang_gbk + xiu_gbk + "12345", ou_gbk + yang_gbk + xiu_gbk + "123", "", "GB18030"},
    {"GB18030: a four-byte character across the end of the message's view", "AB" + times(8, rare), "AB" + rare, "AB" + times(7, rare), "GB18030"},
    {"GBK: five characters keep four", ou_gbk + yang_gbk + xiu_gbk + yuan_gbk + shan_gbk, ou_gbk + yang_gbk + xiu_gbk + yuan_gbk, "", "GB18030"},
    {"GBK pairs that are UTF-8 too (U+0177), across the end of the message's view: read as UTF-8", "A" + times(16, ou_gbk), "A" + times(4, ou_gbk), "A" + times(15, ou_gbk), "UTF-8"},
    {"UTF-8: five characters keep three", ouyang_xiuyuan + shan, ouyang_xiuyuan.substr(0, 9), "", "UTF-8"},
    {"UTF-8: a 4-byte character across the edge", "ABCDEF" + ji_utf8 + euro, "ABCDEF", "", "UTF-8"},
    {"UTF-8: a 4-byte character across the end of the message's view", "AB" + times(8, grin), "AB" + grin, "AB" + times(7, grin), "UTF-8"},
};
// clang-format on

// The message shows a long name's first 32 bytes, cut where a character
// ends as the name is.
std::vector<e2e_case>
encoding_cases()
{
	const char *const locales_run[] = {"C", "zh_CN.GBK", "zh_CN.GB18030"};
	std::vector<e2e_case> cases;
	for (const encoding_row &row : encoding_rows) {
		for (const char *locale : locales_run) {
			e2e_case c = cut_name("", locale, row.name, row.kept,
			    row.view, row.from);
			c.what = std::string(row.what) + ", " + locale;
			cases.push_back(c);
		}
	}
	return cases;
}

class Encodings : public testing::TestWithParam<e2e_case> {};

TEST_P(Encodings, CutsANameBetweenCharacters) { check_case(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Roster, Encodings,
    testing::ValuesIn(encoding_cases()));

// A roster's names decide its encoding together, whatever the locale: 张三
// and 李四 in GBK make the GBK pairs of 淇板槻鎵чΙ, whose bytes are also
// 俰嘲执馩 in UTF-8, keep 8 bytes; 张三 and 李四 in UTF-8 make the same
// bytes keep 9.  Each runs from a file and through pipes, in four locales.
const std::string zhang_san_gbk = gbk_name, li_si_gbk = "\xc0\xee\xcb\xc4",
		  zhang_san = "\xe5\xbc\xa0\xe4\xb8\x89",
		  li_si = "\xe6\x9d\x8e\xe5\x9b\x9b";

e2e_case
three_names(const char *what, const std::string &first, const std::string &last,
    std::size_t kept, const char *from, const char *locale)
{
	const std::string cut = valid_both.substr(0, kept);
	return {what,
	    "3\n1 " + first + " 90 80 70\n2 " + valid_both + " 90 80 70\n3 " +
		last + " 90 80 70\n",
	    prompts + "1\t" + first + "\t90\t80\t70\t80.00\n2\t" + cut +
		"\t90\t80\t70\t80.00\n3\t" + last + "\t90\t80\t70\t80.00\n",
	    said_line(said::long_name,
		{"2", "2", "3",
		    "\"" + shown_at(valid_both, from, locale) + "\"", "9",
		    "\"" + shown_at(cut, from, locale) + "\""}),
	    0, locale};
}

std::vector<e2e_case>
whole_rosters()
{
	std::vector<e2e_case> cases;
	for (const char *locale :
	    {"C", "C.UTF-8", "zh_CN.GBK", "zh_CN.GB18030"}) {
		for (e2e_case c :
		    {three_names("GBK names: cut as GBK", zhang_san_gbk,
			 li_si_gbk, 8, "GB18030", locale),
			three_names("UTF-8 names: cut as UTF-8", zhang_san,
			    li_si, 9, "UTF-8", locale)}) {
			c.what += std::string(", ") + locale;
			cases.push_back(c);
		}
	}
	return cases;
}

class WholeRoster : public testing::TestWithParam<e2e_case> {};

TEST_P(WholeRoster, DecidesFromAllItsNamesFromAFile)
{
	check_case(GetParam(), false);
}

TEST_P(WholeRoster, DecidesFromAllItsNamesThroughPipes)
{
	check_case(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Roster, WholeRoster,
    testing::ValuesIn(whole_rosters()));
#endif

#ifndef ROSTER_E2E_SAMPLE
// A teacher's mistakes, from a file and through pipes alike: a mark with
// anything glued to it is not a whole number and stops the roster at that
// student and field, with the whole token shown; a NUL byte is named as
// what UTF-16 text is full of; a record that is dropped says nothing of
// its name; what cannot be seen is shown by its code; a student number
// given twice is named.
const std::string gbk_cheng = "\xd5\x5c"; // 誠, whose second byte is "\\"
const std::string zhang_san_utf8 = "\xe5\xbc\xa0\xe4\xb8\x89";
const std::string latin1_josef = "Jos\x9b"
				 "MariaX"; // 0x9B: CSI in Latin-1

// clang-format off
const std::vector<e2e_case> mistakes = {
    e2e_case{"a half mark as the last mark", "1\n101 Ann 90 85 77.5\n", prompts,
	said_line(said::english.not_whole, {"1", "101", "2", "\"77.5\""}), 1},
    e2e_case{"a half mark as the first student's math mark", "2\n101 Ann 90 85.5 77\n102 Ben 60 70 81\n", prompts,
	said_line(said::math.not_whole, {"1", "101", "2", "\"85.5\""}), 1},
    e2e_case{"a full-width comma after a mark, in GBK", "1\n101 Ann 90 85 77\xa3\xac\n", prompts,
	said_line(said::english.not_whole, {"1", "101", "2", "\"77\xa3\xac\""}), 1},
    e2e_case{"marks joined by plus signs", "1\n101 Ann 90+85+77\n", prompts,
	said_line(said::computer.not_whole, {"1", "101", "2", "\"90+85+77\""}), 1},
    // Once read as two marks, 85 and -77: a typo, not two marks.
    e2e_case{"a minus sign glued to the mark before it", "1\n101 Ann 90 85-77 1\n", prompts,
	said_line(said::math.not_whole, {"1", "101", "2", "\"85-77\""}), 1},
    e2e_case{"a count of 2.0", "2.0\n101 Ann 90 85 77\n102 Ben 60 70 81\n", count_prompt,
	said_line(said::count.not_whole, {"1", "\"2.0\""}), 1},
    e2e_case{"a NUL byte in a name", "1\n101 An\0n 90 85 77\n"s, prompts,
	said_line(said::name.nul, {"1", "101", "2", "\"An\\x00n\""}), 1},
    e2e_case{"UTF-16 text without its byte order mark", "2\0\n\0" "1\0" "0\0" "1\0 \0A\0"s, count_prompt,
	said_line(said::count.nul, {"1", "\"2\\x00\""}), 1},
    e2e_case{"a dropped record with a long name: nothing said kept", "2\n101 Christophe 90 85\n", prompts,
	said_line(said::english.end, {"1", "101", "2"}), 1},
    e2e_case{"a GBK name whose second bytes are backslashes: quoted whole", "1\n1 " + times(5, gbk_cheng) + " 1 2 3\n",
	prompts + "1\t" + times(4, gbk_cheng) + "\t1\t2\t3\t2.00\n",
	said_line(said::long_name, {"1", "1", "2", "\"" + times(5, gbk_cheng) + "\"", "9", "\"" + times(4, gbk_cheng) + "\""}), 0},
    e2e_case{"a byte order mark in the middle of the roster", "2\n101 Ann 90 85 77\n\xef\xbb\xbf" "102 Ben 60 70 81\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n", said_line(said::number.found, {"2", "3", "\"<BOM>102\""}), 1},
    e2e_case{"a zero-width space before a mark", "1\n101 Ann \xe2\x80\x8b" "90 85 77\n", prompts,
	said_line(said::computer.found, {"1", "101", "2", "\"<U+200B>90\""}), 1},
    e2e_case{"a no-break space before a mark", "1\n101 Ann 90 \xc2\xa0" "85 77\n", prompts,
	said_line(said::math.found, {"1", "101", "2", "\"<U+00A0>85\""}), 1},
    e2e_case{"an ideographic space in GBK before a mark", "1\n101 " + gbk_name + " 90 85 \xa1\xa1" "77\n", prompts,
	said_line(said::english.found, {"1", "101", "2", "\"<U+3000>77\""}) +
	said_line(said::full_width_space, {"2", "\"<U+3000>77\""}), 1, "zh_CN.GBK"},
    e2e_case{"a UTF-8 roster in a GBK locale, a mark of Chinese numerals quoted in GBK",
	"1\n101 " + zhang_san_utf8 + " \xe4\xb9\x9d\xe5\x8d\x81 85 77\n", prompts,
	said_line(said::computer.found, {"1", "101", "2", "\"" + shown_at("\xe4\xb9\x9d\xe5\x8d\x81", "UTF-8", "zh_CN.GBK") + "\""}), 1,
	"zh_CN.GBK"},
    e2e_case{"a character that the GBK locale lacks, by its bytes", "1\n101 " + zhang_san_utf8 + " \xc5\xb7\xe5\x8d\x81 85 77\n",
	prompts, said_line(said::computer.found, {"1", "101", "2", "\"" + shown_at("\xc5\xb7\xe5\x8d\x81", "UTF-8", "zh_CN.GBK") + "\""}), 1,
	"zh_CN.GBK"},
    // Its first byte is that of a UTF-8 byte order mark.
    e2e_case{"a count in full-width digits, UTF-8, on line 1", "\xef\xbc\x93\n1 A 1 2 3\n", count_prompt,
	said_line(said::count.found, {"1", "\"" + utf8_shown("\xef\xbc\x93") + "\""}) +
	said_line(said::full_width_digits, {"1", "\"" + utf8_shown("\xef\xbc\x93") + "\""}), 1, "C.UTF-8"},
    e2e_case{"GBK's neighbours of the full-width digits are none", "\xa3\xaf\xa3\xba\n", count_prompt,
	said_line(said::count.found, {"1", "\"" + shown_at("\xa3\xaf\xa3\xba", "GB18030", "zh_CN.GBK") + "\""}), 1, "zh_CN.GBK"},
    e2e_case{"a no-break space before a name, kept with a word", "1\n101 \xc2\xa0" "Ann 90 85 77\n",
	prompts + "101\t\xc2\xa0" "Ann\t90\t85\t77\t84.00\n",
	said_line(said::hidden, {"1", "101", "2", "\"<U+00A0>Ann\""}), 0},
    // On screen the report says Bob, where it holds Ann.
    e2e_case{"backspaces in a name, which a terminal takes", "1\n101 Ann\b\b\bBob 90 85 77\n",
	prompts + "101\tAnn\b\b\bBob\t90\t85\t77\t84.00\n",
	said_line(said::hidden, {"1", "101", "2", "\"Ann\\x08\\x08\\x08Bob\""}), 0},
    e2e_case{"a UTF-8 C1 control in a name", "1\n101 A\xc2\x9b" "2Jn 90 85 77\n",
	prompts + "101\tA\xc2\x9b" "2Jn\t90\t85\t77\t84.00\n",
	said_line(said::hidden, {"1", "101", "2", "\"A\\xc2\\x9b2Jn\""}), 0, "C.UTF-8"},
    e2e_case{"a student number with a point", "2\n101.5 Ann 90 85 77\n102 Ben 60 70 81\n", prompts,
	said_line(said::number.not_whole, {"1", "2", "\"101.5\""}), 1},
    // Seat numbers as a sheet keeps them, 001 on: each student is
    // reported, each number's zeros warned of; not those of a record the
    // report leaves out.
    e2e_case{"student numbers with leading zeros", "3\r\n001\tAnn\t90\t85\t77\r\n002\tBen\t60\t70\t81\r\n010\tEve\t59\t60\t60\r\n",
	prompts + "1\tAnn\t90\t85\t77\t84.00\n2\tBen\t60\t70\t81\t70.33\n10\tEve\t59\t60\t60\t59.67\n",
	said_line(said::leading_zero, {"1", "1", "2", "\"001\""}) + said_line(said::leading_zero, {"2", "2", "3", "\"002\""}) +
	said_line(said::leading_zero, {"3", "10", "4", "\"010\""}), 0},
    e2e_case{"a leading zero of a record an error stops", "2\n001 Ann 90 85 77\n002 Ben x 70 81\n",
	prompts + "1\tAnn\t90\t85\t77\t84.00\n",
	said_line(said::leading_zero, {"1", "1", "2", "\"001\""}) + said_line(said::computer.found, {"2", "2", "3", "\"x\""}), 1},
    e2e_case{"a roster pasted as CSV", "1\n101,Ann,90,85,77\n", prompts,
	said_line(said::number.not_whole, {"1", "2", "\"101,Ann,90,85,77\""}), 1}};
// clang-format on

class Mistakes : public testing::TestWithParam<e2e_case> {};

TEST_P(Mistakes, AreNamedFromAFile) { check_case(GetParam(), false); }

TEST_P(Mistakes, AreNamedThroughPipes) { check_case(GetParam(), true); }

INSTANTIATE_TEST_SUITE_P(Teacher, Mistakes, testing::ValuesIn(mistakes));

// Rows of a sheet saved as text, tab between cells, one student a row,
// as Excel and WPS save them (CR LF) and as typed (LF): a row with an
// empty cell or a cell too few is named by its line, and never printed.
const std::string sheet_rows[] = {
    "101\t" + zhang_san_utf8 + "\t90\t85\t77\n",
    "102\tLi\t60\t70\t81\n",
    "103\tWang\t59\t60\t60\n",
};

// The sheet of three rows, row k (from 1) changed to the given one, with
// its line ends as given.
std::string
sheet(int k, const std::string &row, const char *line_end)
{
	std::string text = "3\n";
	for (int i = 1; i <= 3; ++i)
		text += i == k ? row : sheet_rows[i - 1];
	std::string ended;
	for (const char c : text)
		ended += c == '\n' ? std::string(line_end) : std::string(1, c);
	return ended;
}

// clang-format off
std::vector<e2e_case>
rows_of_sheets()
{
	const std::string first = "101\t" + zhang_san_utf8 + "\t90\t85\t77\t84.00\n";
	std::vector<e2e_case> rows;
	for (const char *end : {"\n", "\r\n"}) {
		const std::string twin = *end == '\r' ? ", CR LF" : "";
		const std::string e = end;
		rows.push_back({"an empty math cell in row 1" + twin,
		    sheet(1, "101\t" + zhang_san_utf8 + "\t90\t\t77\n", end), prompts,
		    said_line(said::math.empty_before, {"1", "101", "2"}), 1, "C.UTF-8"});
		rows.push_back({"an empty English cell, a blank in it, in row 2" + twin,
		    sheet(2, "102\tLi\t60\t70\t \t\n", end), prompts + first,
		    said_line(said::english.empty_before, {"2", "102", "3"}), 1, "C.UTF-8"});
		rows.push_back({"an empty computer cell in row 1" + twin,
		    sheet(1, "101\t" + zhang_san_utf8 + "\t\t90\t77\n", end), prompts,
		    said_line(said::row_runs_on, {"1", "101", "2", "3"}) +
			said_line(said::number.found, {"2", "3", "\"Li\""}), 1, "C.UTF-8"});
		rows.push_back({"a mark left out in row 2" + twin,
		    sheet(2, "102\tLi\t60\t70\n", end), prompts + first,
		    said_line(said::row_runs_on, {"2", "102", "3", "4"}) +
			said_line(said::number.found, {"3", "4", "\"Wang\""}), 1, "C.UTF-8"});
		rows.push_back({"a full-width space that joined a mark to the name" + twin,
		    sheet(1, "101 " + zhang_san_utf8 + "\xe3\x80\x80" "90 85 77\n", end), prompts,
		    said_line(said::name_took_mark, {"1", "101", "2", "\"" + utf8_shown(zhang_san_utf8) + "<U+3000>90\""}), 1, "C.UTF-8"});
		rows.push_back({"a class of one, an empty cell and a total column" + twin,
		    "1" + e + "101\tAnn\t90\t\t77\t167" + e, prompts,
		    said_line(said::math.empty_before, {"1", "101", "2"}), 1});
		// Records over two lines each: an error in one leaves the one
		// before it in the report.
		rows.push_back({"records over two lines, an error in the second" + twin,
		    "2" + e + "101 Ann" + e + "90 85 77" + e + "102 Ben" + e + "x 70 81" + e,
		    prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		    said_line(said::computer.found, {"2", "102", "5", "\"x\""}), 1});
		rows.push_back({"a count one too low, its last row a cell short" + twin,
		    "2" + e + "101\tAnn\t90\t85\t77" + e + "102\tBen\t\t70\t81" + e + "103\tEve\t59\t60\t60" + e,
		    prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		    said_line(said::row_runs_on, {"2", "102", "3", "4"}), 1});
		rows.push_back({"a class of one, an empty name cell" + twin,
		    "1" + e + "101\t\t90\t85\t77" + e + "102\tBen\t60\t70\t81" + e, prompts,
		    said_line(said::row_runs_on, {"1", "101", "2", "3"}), 1});
		// The end of the input is no cell, and a roster short of its
		// count says nothing of the record before the end.
		rows.push_back({"records over two lines, a count too high, no last line end" + twin,
		    "2" + e + "101 Ann" + e + "90 80 70",
		    prompts + "101\tAnn\t90\t80\t70\t80.00\n",
		    said_line(said::number.end, {"2"}), 1});
		rows.push_back({"an empty cell on the record's second line names that line" + twin,
		    "1" + e + "101\tAnn" + e + "90\t\t80\t70" + e, prompts,
		    said_line(said::math.empty_before, {"1", "101", "3"}), 1});
		rows.push_back({"tabs after the last mark and after the name are a sheet's" + twin,
		    sheet(2, "102\tLi\t\t\t60\t70\t81\t\t\n", end),
		    prompts + first + "102\tLi\t60\t70\t81\t70.33\n103\tWang\t59\t60\t60\t59.67\n",
		    "", 0, "C.UTF-8"});
	}
	return rows;
}
// clang-format on
INSTANTIATE_TEST_SUITE_P(SheetRows, Mistakes,
    testing::ValuesIn(rows_of_sheets()));

// What a row most likely holds, said after its error; each as typed (LF)
// and as a sheet saves it (CR LF), which gives the same lines.
// clang-format off
const std::vector<e2e_case> row_causes = {
    e2e_case{"a total column left in, with a count of 2", "2\n101 Ann 90 85 77 252\n102 Ben 60 70 81 211\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n",
	said_line(said::computer.found, {"2", "252", "3", "\"Ben\""}) +
	said_line(said::extra_column_after, {"2", "252", "1"}), 1},
    e2e_case{"a row-number column before the student number", "3\n1\t101\tAnn\t90\t85\t77\n",
	prompts, said_line(said::computer.found, {"1", "1", "2", "\"Ann\""}) +
	said_line(said::extra_column_before, {"2", "\"101\""}), 1},
    e2e_case{"a header row after the count", "2\nNo\tName\tComputer\tMath\tEnglish\n101\tAnn\t90\t85\t77\n",
	prompts, said_line(said::number.found, {"1", "2", "\"No\""}) + said_line(said::header_row, {"2"}), 1},
    e2e_case{"the count line left out, seat numbers as student numbers", "1\tAnn\t90\t85\t77\n2\tBen\t60\t70\t81\n",
	prompts, said_line(said::number.found, {"1", "1", "\"Ann\""}) + said_line(said::count_line_missing, {"1", "1"}), 1},
    e2e_case{"the count line left out, real student numbers", "101\tAnn\t90\t85\t77\n",
	count_prompt, said_line(said::too_many, {"1", "101", "50"}) + said_line(said::count_line_missing, {"1", "101"}), 1},
    e2e_case{"a name with a blank in it", "2\n101 Li Ming 90 85 77\n",
	prompts, said_line(said::computer.found, {"1", "101", "2", "\"Ming\""}) +
	said_line(said::name_with_blank, {"2", "\"Ming\""}), 1},
    e2e_case{"a name of digits and letters, then a word for the computer mark", "1\n101 3A Ann 85 77\n",
	prompts, said_line(said::computer.found, {"1", "101", "2", "\"Ann\""}) +
	said_line(said::name_with_blank, {"2", "\"Ann\""}), 1},
    // 12Ann, a name glued whole, is a name: no guess that it is no name.
    e2e_case{"a whole name glued to the number, a word for a mark", "1\n101" + zhang_san_utf8 + " \xe7\xbc\xba\xe8\x80\x83 85 77\n",
	prompts, said_line(said::computer.found, {"1", "101", "2", "\"" + utf8_shown("\xe7\xbc\xba\xe8\x80\x83") + "\""}), 1, "C.UTF-8"},
    e2e_case{"a word for the computer mark that is no name's", "1\n101 Ann x 85 77\n",
	prompts, said_line(said::computer.found, {"1", "101", "2", "\"x\""}), 1},
    e2e_case{"a letter glued to the student number, read as the name", "2\n101A Ann 90 85 77\n",
	prompts, said_line(said::computer.found, {"1", "101", "2", "\"Ann\""}) +
	said_line(said::glued_to_number, {"2", "\"A\""}), 1},
    e2e_case{"a row given twice", "3\n101 Ann 90 85 77\n102 Ben 60 70 81\n101 Ann 90 85 77\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n102\tBen\t60\t70\t81\t70.33\n101\tAnn\t90\t85\t77\t84.00\n",
	said_line(said::same_number, {"3", "101", "4", "1"}), 0},
    // The name is where the mark went: an error, never a report line
    // with the marks moved.
    e2e_case{"an ideographic space joins a mark to the name", "1\n101 " + zhang_san_utf8 + "\xe3\x80\x80" "90 85 77\n", prompts,
	said_line(said::name_took_mark, {"1", "101", "2", "\"" + utf8_shown(zhang_san_utf8) + "<U+3000>90\""}), 1, "C.UTF-8"},
    e2e_case{"an ideographic space in GBK joins full-width digits to the name", "1\n101 " + gbk_name + "\xa1\xa1\xa3\xb9\xa3\xb0 85 77\n", prompts,
	said_line(said::name_took_mark, {"1", "101", "2",
	    "\"" + shown_at(gbk_name, "GB18030", "zh_CN.GBK") + "<U+3000>" + shown_at("\xa3\xb9\xa3\xb0", "GB18030", "zh_CN.GBK") + "\""}),
	1, "zh_CN.GBK"},
    e2e_case{"an ideographic space between a name's characters is kept, with a word",
	"1\n101 \xe5\xbc\xa0\xe3\x80\x80\xe4\xb8\x89 90 85 77\n", prompts + "101\t\xe5\xbc\xa0\xe3\x80\x80\xe4\xb8\x89\t90\t85\t77\t84.00\n",
	said_line(said::hidden, {"1", "101", "2", "\"" + utf8_shown("\xe5\xbc\xa0") + "<U+3000>" + utf8_shown("\xe4\xb8\x89") + "\""}), 0,
	"C.UTF-8"},
    e2e_case{"full-width digits for a mark, UTF-8", "1\n101 Ann 90 \xef\xbc\x98\xef\xbc\x95 77\n", prompts,
	said_line(said::math.found, {"1", "101", "2", "\"" + utf8_shown("\xef\xbc\x98\xef\xbc\x95") + "\""}) +
	said_line(said::full_width_digits, {"2", "\"" + utf8_shown("\xef\xbc\x98\xef\xbc\x95") + "\""}), 1, "C.UTF-8"},
    e2e_case{"full-width digits for a count, from 0 to 9 in GBK", "\xa3\xb0\xa3\xb9\n", count_prompt,
	said_line(said::count.found, {"1", "\"" + shown_at("\xa3\xb0\xa3\xb9", "GB18030", "zh_CN.GBK") + "\""}) +
	said_line(said::full_width_digits, {"1", "\"" + shown_at("\xa3\xb0\xa3\xb9", "GB18030", "zh_CN.GBK") + "\""}), 1,
	"zh_CN.GBK"},
    // A quoted token in the terminal's encoding, converted from the
    // roster's: a GBK header row in a UTF-8 locale, before any name
    // decided, is taken as the quoting reads it (GB18030).
    e2e_case{"a GBK header row in a UTF-8 locale, quoted in UTF-8", "1\n\xd1\xa7\xba\xc5 \xd0\xd5\xc3\xfb\n",
	prompts, said_line(said::number.found, {"1", "2", "\"" + shown_at("\xd1\xa7\xba\xc5", "GB18030", "C.UTF-8") + "\""}) +
	said_line(said::header_row, {"2"}), 1,
	"C.UTF-8"}};
// clang-format on

std::vector<e2e_case>
with_crlf_twins(const std::vector<e2e_case> &cases)
{
	std::vector<e2e_case> all = cases;
	for (e2e_case c : cases) {
		std::string crlf;
		for (const char b : c.input.bytes())
			crlf += b == '\n' ? std::string("\r\n") :
					    std::string(1, b);
		c.what += ", CR LF";
		c.input = crlf;
		all.push_back(c);
	}
	return all;
}
INSTANTIATE_TEST_SUITE_P(RowCauses, Mistakes,
    testing::ValuesIn(with_crlf_twins(row_causes)));

#ifndef ROSTER_TARGET_WINDOWS
// What the terminal's own character set takes as a control, which a
// Windows console, written as characters, takes as none.
// clang-format off
const std::vector<e2e_case> terminal_controls = {
    // c2 9b is CSI to a UTF-8 terminal, made of the end of one GBK pair and
    // the start of the next.
    e2e_case{"a UTF-8 control across two GBK pairs, at a UTF-8 terminal's locale", "1\n1 \x81\xc2\x9bJABCDEFGH 1 2 3\n",
	prompts + "1\t\x81\xc2\x9bJABCDE\t1\t2\t3\t2.00\n",
	said_line(said::long_name, {"1", "1", "2", "\"" + shown_at("\x81\xc2\x9bJABCDEFGH", "GB18030", "C.UTF-8") + "\"", "9",
	    "\"" + shown_at("\x81\xc2\x9bJABCDE", "GB18030", "C.UTF-8") + "\""}),
	0, "C.UTF-8"},
    e2e_case{"0x9B in a Latin-1 name, a control there, escaped", "1\n1 " + latin1_josef + " 1 2 3\n",
	prompts + "1\t" + latin1_josef.substr(0, 9) + "\t1\t2\t3\t2.00\n",
	said_line(said::long_name, {"1", "1", "2", "\"Jos\\x9bMariaX\"", "9", "\"Jos\\x9bMaria\""}),
	0, "de_DE.ISO-8859-1"},
    // Not converted into Latin-1, which rosters do not come in: each byte
    // that starts a control there escaped, the pairs' ASCII trail bytes
    // as they are.
    e2e_case{"GBK pairs led by C1 bytes of a Latin-1 terminal's locale", "1\n1 \x81\xc2\x9bJABCDEFGH 1 2 3\n",
	prompts + "1\t\x81\xc2\x9bJABCDE\t1\t2\t3\t2.00\n",
	said_line(said::long_name, {"1", "1", "2", "\"\\x81\xc2\\x9bJABCDEFGH\"", "9", "\"\\x81\xc2\\x9bJABCDE\""}),
	0, "de_DE.ISO-8859-1"}};
// clang-format on
INSTANTIATE_TEST_SUITE_P(TerminalControls, Mistakes,
    testing::ValuesIn(terminal_controls));
#endif

// From a file the program reads on past the records to say whether more
// follows; a total column left in is the first token it finds.
// clang-format off
const std::vector<e2e_case> past_the_count = {
    // With a word of a column too many, which the row past the count on
    // the next line is not; a class before the marks moved them.
    e2e_case{"a total column left in, with a count of 1", "1\n101 Ann 90 85 77 252\n102 Ben 60 70 81 211\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n",
	said_line(said::rest_after_count, {"1", "1", "\"252\"", "2"}) + said_line(said::row_too_long, {"2", "5"}), 0},
    e2e_case{"a class column before the marks, with a count of 1", "1\r\n1\tAnn\t3\t90\t80\t70\r\n",
	prompts + "1\tAnn\t3\t90\t80\t57.67\n",
	said_line(said::rest_after_count, {"1", "1", "\"70\"", "2"}) + said_line(said::row_too_long, {"2", "5"}), 0},
    e2e_case{"five students, with a count of 3", "3\r\n" + times(5, "101\tAnn\t90\t85\t77\r\n"),
	prompts + times(3, "101\tAnn\t90\t85\t77\t84.00\n"),
	said_line(said::same_number, {"2", "101", "3", "1"}) + said_line(said::same_number, {"3", "101", "4", "1"}) +
	said_line(said::rest_after_count, {"3", "3", "\"101\"", "5"}), 0},
    e2e_case{"a Ctrl-Z byte last of all, past the count, means nothing", worked_input + "\x1a", worked_report, "", 0},
    e2e_case{"a Ctrl-Z byte glued to a record past the count", worked_input + "\x1a" "104 Liu 70 70 70\n", worked_report,
	said_line(said::rest_after_count, {"3", "3", "\"\\x1a" "104\"", "5"}), 0},
    e2e_case{"a Ctrl-Z byte last of all, at the end of a token past the count", worked_input + "x\x1a", worked_report,
	said_line(said::rest_after_count, {"3", "3", "\"x\\x1a\"", "5"}), 0}};
// clang-format on
// A pipe's rest is named as a file's.
class PastTheCountThroughPipes : public testing::TestWithParam<e2e_case> {};
TEST_P(PastTheCountThroughPipes, IsNamed) { check_case(GetParam(), true); }
#ifndef ROSTER_E2E_SAMPLE
INSTANTIATE_TEST_SUITE_P(PastTheCount, PastTheCountThroughPipes,
    testing::ValuesIn(past_the_count));
#endif
ROSTER_TABLE(PastTheCount, past_the_count);

// Where no one encoding fits every name, each long name is cut in the
// encoding the most names are valid in, of those it is valid in itself:
// UTF-8 names merged with a Latin-1 one keep 欧阳修 whole.  Éric in
// Latin-1, whose only byte past ASCII is its first, is whole GB18030 as
// the GBK pairs of 俰嘲执馩 are, and so decides them.  In a locale of
// characters of three bytes (EUC-JP's 8f xx xx), a name valid in it
// alone is cut there, as the roster's own answer or as the fallback of a
// name the answer refuses.
const std::string li_si_utf8 = "\xe6\x9d\x8e\xe5\x9b\x9b",
		  ou_yang_xiu_yuan_shan = ouyang_xiuyuan + "\xe5\xb1\xb1",
		  jose_latin1 = "Jos\xe9", eric_latin1 = "\xc9ric",
		  kao_euc = "\x8f\xb0\xa1"; // 丂 in JIS X 0212

e2e_case
mixed(const char *what, const std::vector<std::string> &names,
    std::size_t long_one, const std::string &kept, const char *locale,
    const char *from = "")
{
	const auto at = [locale, from](const std::string &bytes) {
		return *from == '\0' ? bytes : shown_at(bytes, from, locale);
	};
	std::string in = std::to_string(names.size()) + "\n", report = prompts;
	for (std::size_t i = 0; i < names.size(); ++i) {
		const std::string n = std::to_string(i + 1);
		in += n + " " + names[i] + " 90 80 70\n";
		report += n + "\t" + (i == long_one ? kept : names[i]) +
		    "\t90\t80\t70\t80.00\n";
	}
	const std::string n = std::to_string(long_one + 1);
	return {what, in, report,
	    said_line(said::long_name,
		{n, n, std::to_string(long_one + 2),
		    "\"" + at(names[long_one]) + "\"", "9",
		    "\"" + at(kept) + "\""}),
	    0, locale};
}

// clang-format off
const std::vector<e2e_case> mixed_rosters = {
    mixed("UTF-8 names and a Latin-1 one, C.UTF-8", {zhang_san_utf8, ou_yang_xiu_yuan_shan, jose_latin1}, 1,
	ouyang_xiuyuan.substr(0, 9), "C.UTF-8", "UTF-8"),
    mixed("UTF-8 names and a Latin-1 one, C", {zhang_san_utf8, ou_yang_xiu_yuan_shan, jose_latin1}, 1,
	ouyang_xiuyuan.substr(0, 9), "C", "UTF-8"),
    mixed("a Latin-1 name whose first byte alone is past ASCII", {eric_latin1, valid_both}, 1, valid_both.substr(0, 8), "C")};
// clang-format on
ROSTER_TABLE(MixedRoster, mixed_rosters);

#ifndef ROSTER_TARGET_WINDOWS
// A locale's own rule, which Windows has none of.
// clang-format off
const std::vector<e2e_case> locale_rule_rosters = {
    mixed("EUC-JP names: the locale's rule", {"A" + times(3, kao_euc), kao_euc}, 0, "A" + times(2, kao_euc), "ja_JP.EUC-JP"),
    mixed("UTF-8 names and an EUC-JP one: the locale's rule for it alone",
	{zhang_san_utf8, "A" + times(3, kao_euc), li_si_utf8}, 1, "A" + times(2, kao_euc), "ja_JP.EUC-JP")};
// clang-format on
ROSTER_TABLE(LocaleRuleRoster, locale_rule_rosters);
#endif
#endif

// Editors on Windows may save a byte order mark first.  UTF-8's is read
// past; UTF-16's is named, and nothing after it is read; a mark's bytes
// anywhere else, or the start of one that goes no further, read as any
// other bytes.
const std::string utf8_mark = "\xef\xbb\xbf";
const std::string utf16_message = said_line(said::utf16, {});

// clang-format off
const std::vector<e2e_case> byte_order_mark = {
    e2e_case{"UTF-16, little-endian", "\xff\xfe" "2\0\n\0" "1\0 \0A\0"s, count_prompt, utf16_message, 1},
    e2e_case{"UTF-16, big-endian", "\xfe\xff" "\0" "2\0\n\0" "1\0 \0A"s, count_prompt, utf16_message, 1},
    e2e_case{"UTF-8, LF line ends", utf8_mark + worked_input, worked_report, "", 0},
    e2e_case{"UTF-8, CR LF line ends", utf8_mark + "2\r\n1 Ann 90 80 70\r\n2 Ben 60 70 80\r\n",
	prompts + "1\tAnn\t90\t80\t70\t80.00\n2\tBen\t60\t70\t80\t70.00\n", "", 0},
    e2e_case{"UTF-8, then white space before the count", utf8_mark + " \r\n\t" + worked_input, worked_report, "", 0},
    e2e_case{"UTF-8 mark alone", utf8_mark, count_prompt, said_line(said::count.end, {}), 1},
    // Once said nothing of the mark, which cannot be seen in the name.
    e2e_case{"a mark's bytes in a name are the name's", "2\n1 " + utf8_mark + "Ann 1 2 3\n2 \xff\xfe" "B 4 5 6\n",
	prompts + "1\t" + utf8_mark + "Ann\t1\t2\t3\t2.00\n2\t\xff\xfe" "B\t4\t5\t6\t5.00\n",
	said_line(said::hidden, {"1", "1", "2", "\"<BOM>Ann\""}), 0},
    e2e_case{"a second UTF-8 mark is no count", utf8_mark + utf8_mark + "3\n", count_prompt,
	said_line(said::count.found, {"1", "\"<BOM>3\""}), 1},
    e2e_case{"the start of a mark, then more: a token as before", "\xef\xbbX 1\n", count_prompt,
	said_line(said::count.found, {"1", "\"\xef\xbbX\""}) +
	said_line(said::header_row, {"1"}), 1},
    e2e_case{"the start of a mark, then a longer token: the whole token shown", "\xef\xbbXYZ 1\n", count_prompt,
	said_line(said::count.found, {"1", "\"\xef\xbbXYZ\""}) +
	said_line(said::header_row, {"1"}), 1},
    e2e_case{"the start of a mark, then the end", "\xef\xbb", count_prompt,
	said_line(said::count.found, {"1", "\"\xef\xbb\""}), 1},
    // Once shown as the byte itself, which forms no character.
    e2e_case{"the start of a UTF-16 mark, then white space", "\xff 2\n", count_prompt,
	said_line(said::count.found, {"1", "\"\\xff\""}) +
	said_line(said::header_row, {"1"}), 1}};
// clang-format on
ROSTER_TABLE(ByteOrderMark, byte_order_mark);

// A UTF-8 mark declares every name UTF-8, even where the locale's
// character set would take it otherwise; a name that is not UTF-8 all the
// same is cut as it would be without the mark.
e2e_case
marked(e2e_case c)
{
	c.input.head = utf8_mark + c.input.head;
	return c;
}

// clang-format off
const std::vector<e2e_case> declared_utf8 = {
    marked(cut_name("GB18030 locale, UTF-8 bytes that are GB18030 too: cut as UTF-8", "zh_CN.GB18030",
	ouyang_xiuyuan, ouyang_xiuyuan.substr(0, 9), "", "UTF-8")),
    marked(cut_name("GBK bytes all the same: cut by GBK's pairs", "C.UTF-8",
	gbk_name + gbk_name + "\xcd\xf5", gbk_name + gbk_name, "", "GB18030"))};
// clang-format on
ROSTER_TABLE(DeclaredUtf8, declared_utf8);

// A roster file reads alike on Windows, where text mode once ended it at a
// Ctrl-Z byte, and everywhere else: the byte is the old end-of-file mark,
// which means nothing, only as the very last byte; anywhere else it is a
// byte like any other.
// clang-format off
const std::vector<e2e_case> end_of_file_mark = {
    e2e_case{"a Ctrl-Z byte is a name byte, which cannot be seen", "1\n1 A\x1a" "B 1 2 3\n", prompts + "1\tA\x1a" "B\t1\t2\t3\t2.00\n",
	said_line(said::hidden, {"1", "1", "2", "\"A\\x1aB\""}), 0},
    e2e_case{"a Ctrl-Z byte last of all means nothing", worked_input + "\x1a", worked_report, "", 0},
    e2e_case{"a Ctrl-Z byte before the last record: the rest named", "2\n101 Ann 90 85 77\n102 Ben 60 70 81\n\x1a" "103 Eve 59 60 60\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n102\tBen\t60\t70\t81\t70.33\n",
	said_line(said::rest_after_count, {"2", "2", "\"\\x1a" "103\"", "4"}), 0},
    e2e_case{"a Ctrl-Z byte before the last record it counts: no end of input", "3\n101 Ann 90 85 77\n102 Ben 60 70 81\n\x1a" "103 Eve 59 60 60\n",
	prompts + "101\tAnn\t90\t85\t77\t84.00\n102\tBen\t60\t70\t81\t70.33\n",
	said_line(said::number.found, {"3", "4", "\"\\x1a" "103\""}), 1}};
// clang-format on
ROSTER_TABLE(EndOfFileMark, end_of_file_mark);

#ifdef ROSTER_E2E_SAMPLE
// The row of a table with this description; a description that is in no
// table stops the program, so that no row drops out of the sample unseen.
e2e_case
row(const std::vector<e2e_case> &rows, const char *what)
{
	for (const e2e_case &c : rows)
		if (c.what == what)
			return c;
	std::fprintf(stderr, "test_e2e: no row \"%s\"\n", what);
	std::abort();
}

// Few rows, since each start costs minutes on a busy machine, but each
// of a kind where a 32-bit build could differ: a well-formed report with
// CR LF line ends, read in text mode; a record cut short, its message and
// exit status; sums past 32 bits; and a long GBK name, cut in the code page
// of the locale the sample runs in (936 for zh_CN).
INSTANTIATE_TEST_SUITE_P(Sample, Program,
    testing::Values(row(well_formed, "records split over lines, CRLF ends"),
	row(bad_record, "the input ends inside a record"),
	row(well_formed, "sums beyond 32 bits"),
	row(long_name, "a GBK character is never split")));
#endif

#ifndef ROSTER_E2E_SAMPLE
// The messages in the teacher's language: Chinese where her locale is
// (gettext's choice, in the locale's bytes), from the catalog installed
// with the program (a test install under a prefix of its own, or the
// package); on Windows, where her language of Windows is (which wine takes
// from the locale), in the ANSI code page, 936, since no console is there.
// The words come from the catalog the build made, and so does the text
// expected of them; the report and its full stop never change.
#ifdef ROSTER_INSTALLED_EXE
const char *const installed_program = ROSTER_INSTALLED_EXE;
#else
const char *const installed_program = ROSTER_EXE;
#endif

// The words of a message as the catalog says them in Chinese, in UTF-8.
std::string
in_chinese(const char *english)
{
	std::ifstream in(ROSTER_CATALOG, std::ios::binary);
	const std::vector<unsigned char> mo{std::istreambuf_iterator<char>(in),
	    std::istreambuf_iterator<char>()};
	const char *chinese = catalog_lookup(mo.data(), mo.size(), english);
	return chinese != nullptr ? chinese : "(no translation)";
}

// format with its %d and %s filled in order.
std::string
filled(const std::string &format, const std::vector<std::string> &values)
{
	std::string text;
	std::size_t next = 0;
	for (std::size_t i = 0; i < format.size(); ++i) {
		if (format[i] == '%' && i + 1 < format.size() &&
		    next < values.size()) {
			text += values[next++];
			++i;
		} else {
			text += format[i];
		}
	}
	return text;
}

std::string
in_gbk(const std::string &utf8)
{
	iconv_t to_gbk = iconv_open("GBK", "UTF-8");
	std::string in = utf8;
	std::string out(4 * in.size() + 4, '\0');
	char *from = in.data();
	char *to = out.data();
	std::size_t from_left = in.size();
	std::size_t to_left = out.size();
	const std::size_t done = iconv(to_gbk, &from, &from_left, &to,
	    &to_left);
	iconv_close(to_gbk);
	if (done == static_cast<std::size_t>(-1))
		return "(not GBK)";
	out.resize(out.size() - to_left);
	return out;
}

struct language_case {
	const char *what;
	const char *locale;
	const char *language; // LANGUAGE, or nullptr
	std::string input;
	const char *said; // the message's English words
	std::vector<std::string> values;
	// The words are Chinese, in the locale's bytes or, on Windows, in
	// GBK.
	bool chinese_on_unix;
	bool chinese_on_windows;
	int status = 0;
	std::string out = prompts + "101\tAnn\t90\t85\t77\t84.00\n";
	// Where set, LC_MESSAGES, with locale as LC_CTYPE.
	const char *messages = nullptr;

	bool locale_is_utf8() const
	{
		return std::string(locale).ends_with(".UTF-8");
	}
};

std::ostream &
operator<<(std::ostream &os, const language_case &c)
{
	return os << c.what;
}

// A program started by a dynamic loader named on the command line (Debian
// 11's, where ROSTER_STARTED_BY_LOADER is set) has the loader's path for
// its own, and so finds no catalog beside it; started as a user starts
// it, it does (the package's rows on this machine's library).
bool
started_by_loader()
{
	return std::getenv("ROSTER_STARTED_BY_LOADER") != nullptr;
}

#ifdef ROSTER_WITHOUT_CATALOG
constexpr bool without_catalog = true;
#else
constexpr bool without_catalog = false;
#endif

class Language : public testing::TestWithParam<language_case> {};

TEST_P(Language, MessagesAreInTheTeachersLanguageAndTheReportIsNot)
{
	const language_case &c = GetParam();
#ifdef ROSTER_WITHOUT_CATALOG
	if (c.chinese_on_unix || c.chinese_on_windows)
		GTEST_SKIP()
		    << ROSTER_EXE " is a program built here, without "
				  "the catalog its package installs beside it";
#endif
	if (started_by_loader() && c.chinese_on_unix)
		GTEST_SKIP() << "started by the loader, the program finds no "
				"catalog beside its own path";
	wiring w;
	w.locale = c.locale;
	w.program = installed_program;
	if (c.language != nullptr)
		w.language = c.language;
	if (c.messages != nullptr)
		w.messages = c.messages;
	if (!use_locale(&w))
		return;
	const bool chinese = windows ? c.chinese_on_windows : c.chinese_on_unix;
	// gettext turns the catalog's UTF-8 into any other encoding with a
	// converter.
	if (converters_missing() && chinese && !windows && !c.locale_is_utf8())
		GTEST_SKIP()
		    << "the C library given has no converter for " << w.locale;
	std::string words = chinese ? in_chinese(c.said) : c.said;
	// A token quoted between the words' own marks: “x” in Chinese.
	std::vector<std::string> values = c.values;
	for (std::string &v : values)
		if (chinese && v.size() >= 2 && v.front() == '"' &&
		    v.back() == '"')
			v = filled(in_chinese(said::quote_marks),
			    {v.substr(1, v.size() - 2)});
	words = "roster: " + filled(words, values) + "\n";
	const std::string locale = c.locale;
	if (chinese && (windows || locale.ends_with(".GBK")))
		words = in_gbk(words);
	const outcome o = run_with_files(c.input, w);
	EXPECT_EQ(o.err, as_written(words));
	EXPECT_EQ(o.out, as_written(c.out));
	EXPECT_EQ(o.status, c.status);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Messages, Language, testing::Values(
    language_case{"English in the C locale", "C", nullptr,
	"1\n101 Ann 90 85 77\nx\n", said::rest_after_count, {"1", "1", "\"x\"", "3"}, false, false},
    language_case{"Chinese in zh_CN.UTF-8", "zh_CN.UTF-8", nullptr,
	"1\n101 Ann 90 85 77\nx\n", said::rest_after_count, {"1", "1", "\"x\"", "3"}, true, true},
    language_case{"Chinese in zh_SG.UTF-8, Singapore's, which is Simplified too", "zh_SG.UTF-8", nullptr,
	"1\n101 Ann 90 85 77\nx\n", said::rest_after_count, {"1", "1", "\"x\"", "3"}, true, true},
    language_case{"Chinese in zh_CN.GBK, in GBK", "zh_CN.GBK", nullptr,
	"2\n101 Ann 90 85 77\n102 Ben 60 70.5 81\n", said::math.not_whole, {"2", "102", "3", "\"70.5\""}, true, true, 1},
    language_case{"Chinese for the count, the first message a run can give", "zh_CN.UTF-8", nullptr,
	"1x\n", said::count.not_whole, {"1", "\"1x\""}, true, true, 1, count_prompt},
    language_case{"English where LANGUAGE asks for it in a Chinese locale", "zh_CN.UTF-8", "en",
	"1\n101 Ann 90 85 77\nx\n", said::rest_after_count, {"1", "1", "\"x\"", "3"}, false, true},
    language_case{"English where the character set holds no Chinese", "C", nullptr,
	"1\n101 Ann 90 85 77\nx\n", said::rest_after_count, {"1", "1", "\"x\"", "3"}, false, false, 0,
	prompts + "101\tAnn\t90\t85\t77\t84.00\n", "zh_CN.UTF-8"},
    language_case{"English in de_DE.UTF-8, said before the report, which keeps its full stop", "de_DE.UTF-8", nullptr,
	"2\n101 Ann 90 85 77\n101 Ann 90 85 77\n", said::same_number, {"2", "101", "3", "1"}, false, false, 0,
	prompts + "101\tAnn\t90\t85\t77\t84.00\n101\tAnn\t90\t85\t77\t84.00\n"}));
// clang-format on

TEST(ProgramStreams, PipesCarryTheSameBytesAsFiles)
{
	const outcome o = run(worked_input, wiring{});
	EXPECT_EQ(o.out, as_written(worked_report));
	EXPECT_EQ(o.err, "");
	EXPECT_EQ(o.status, 0);
}

TEST(ProgramStreams, ArgumentsChangeNothing)
{
	wiring w;
	w.args = {"--help", "-n", "5", "x"};
	const outcome o = run_with_files(worked_input, w);
	EXPECT_EQ(o.out, as_written(worked_report));
	EXPECT_EQ(o.err, "");
	EXPECT_EQ(o.status, 0);
}

TEST(ProgramStreams, AnOutputThatCannotBeWrittenIsAnError)
{
	wiring full;
	full.stdout_path = "/dev/full";
	wiring closed;
	closed.close_stdout = true;
	// In a locale of characters of more than one byte, where the
	// roster's encoding is asked for between the write that fails and
	// the message, which once named what that asking left in errno.
	wiring full_utf8 = full;
	full_utf8.locale = "C.UTF-8";
	// Windows's C runtime words its errors in English alone: there the
	// program's own words are said.
	const std::string no_space = said_line(said::write_error,
	    {windows ? said::disk_full : "No space left on device"});
	// The last: a prompt is all the program writes, and its write fails
	// long before the end, where the failure is reported.
	const struct {
		wiring w;
		std::string input;
		std::string err;
	} cases[] = {
	    {full, worked_input, no_space},
	    {closed, worked_input,
		said_line(said::write_error,
		    {windows ? said::stream_closed : "Bad file descriptor"})},
	    {full, "", said_line(said::count.end, {}) + no_space},
	    {full_utf8, "1\n1 Christophe 1 2\n",
		said_line(said::english.end, {"1", "1", "2"}) + no_space},
	};
	for (const auto &c : cases) {
		const outcome o = run(c.input, c.w);
		EXPECT_EQ(o.err, as_written(c.err));
		EXPECT_EQ(o.status, 1);
	}
}

#ifdef ROSTER_TARGET_WINDOWS
// Where Windows's user interface is Chinese, the system's words for an
// error are Chinese too, which its C runtime has in English alone: a full
// disk, in the ANSI code page (GBK) of a file.
TEST(ProgramStreams, TheSystemsWordsAreInHerLanguage)
{
	wiring w;
	w.locale = "zh_CN.UTF-8";
	if (!use_locale(&w))
		return;
	w.stdout_path = "/dev/full";
	const outcome o = run(worked_input, w);
	const std::string words = "roster: " +
	    filled(in_chinese(said::write_error),
		{in_chinese(said::disk_full)}) +
	    "\n";
	EXPECT_EQ(o.err, as_written(in_gbk(words)));
	EXPECT_EQ(o.status, 1);
}
#endif

// A message that cannot be written, where standard error is a full disk,
// leaves the exit status to say that something went wrong; a run with
// nothing to say succeeds there.
TEST(ProgramStreams, AMessageThatCannotBeWrittenFailsTheRun)
{
	const std::pair<std::string, int> cases[] = {
	    {"1\n101 Christophe 90 85 77\n", 1},
	    {"1\n101 Ann 90 85 77\n", 0},
	};
	for (const auto &[input, status] : cases) {
		wiring w;
		w.stderr_path = "/dev/full";
		const outcome o = run_with_files(input, w);
		EXPECT_EQ(o.status, status) << input;
		EXPECT_NE(o.out.find(as_written("\t84.00\n")),
		    std::string::npos)
		    << input;
	}
}

TEST(ProgramStreams, AnUnreadableInputIsAReadError)
{
	wiring directory;
	directory.stdin_path = "/";
	wiring closed;
	closed.close_stdin = true;
	// Windows names the failure to read a directory differently.
	const std::pair<wiring, std::string> cases[] = {
	    {directory, windows ? "Invalid argument" : "Is a directory"},
	    {closed, "Bad file descriptor"},
	};
	for (auto [w, reason] : cases) {
		if (windows && w.close_stdin)
			continue; // not run under wine
		temp_file out;
		w.stdout_path = out.path();
		const outcome o = run("", w);
		EXPECT_EQ(out.read(), as_written(count_prompt)) << reason;
		EXPECT_EQ(o.err,
		    as_written(said_line(said::read_error, {reason})));
		EXPECT_EQ(o.status, 1) << reason;
	}
}

// How long a test waits for the program to do what it must: polled, so
// that a quick machine waits little, and bounded, so that a program that
// waits for what it should not fails the test instead of hanging it.
// ROSTER_WAIT_SECONDS sets the bound (120 s, as the screen tests'), ample
// on a busy machine where the program starts slowly (under valgrind, wine
// or an emulator).
template <typename Condition>
bool
await(Condition holds)
{
	const char *seconds = std::getenv("ROSTER_WAIT_SECONDS");
	const auto deadline = std::chrono::steady_clock::now() +
	    std::chrono::seconds(seconds != nullptr ? std::atoi(seconds) : 120);
	while (!holds()) {
		if (std::chrono::steady_clock::now() >= deadline)
			return false;
		std::this_thread::sleep_for(std::chrono::milliseconds(10));
	}
	return true;
}

// The program running, its standard error to a file; killed if the test
// ends before the program does.
class started {
public:
	started(const wiring &w, int in, int out)
	    : pid_(spawn(w, in, out, err_.path()))
	{
	}
	~started()
	{
		if (pid_ > 0) {
			kill(pid_, SIGKILL);
			waitpid(pid_, nullptr, 0);
		}
	}
	started(const started &) = delete;
	started &operator=(const started &) = delete;

	pid_t pid() const { return pid_; }
	std::string err() const { return err_.read(); }

	// The exit status, once the program has ended; -1 if it goes on
	// past the wait, and then it is killed.
	int await_exit()
	{
		int status = 0;
		if (!await(
			[&] { return waitpid(pid_, &status, WNOHANG) != 0; }))
			return -1;
		pid_ = -1;
		return exit_status(status);
	}

private:
	temp_file err_;
	pid_t pid_;
};

// What arrives at fd until it holds n bytes or more, the writer closes it,
// or the wait runs out.
std::string
read_at_least(int fd, std::size_t n)
{
	std::string bytes;
	await([&] {
		pollfd p{fd, POLLIN, 0};
		if (poll(&p, 1, 0) <= 0)
			return false;
		char buf[4096];
		const ssize_t got = read(fd, buf, sizeof buf);
		if (got > 0)
			bytes.append(buf, static_cast<std::size_t>(got));
		return got <= 0 || bytes.size() >= n;
	});
	return bytes;
}

// Each prompt reaches a pipe before the program waits for its answer, so
// that `roster | tee report.txt` shows it: here it is read before the
// answer is written.
TEST(ProgramStreams, EachPromptReachesAPipeBeforeItsAnswer)
{
	const pipe_ends in = make_pipe();
	const pipe_ends out = make_pipe();
	started program(wiring{}, in.read, out.write);
	close(in.read);
	close(out.write);
	const std::string count = as_written(count_prompt);
	EXPECT_EQ(read_at_least(out.read, count.size()), count);
	write_all(in.write, "3\n");
	const std::string record = as_written(
	    prompts.substr(count_prompt.size()));
	EXPECT_EQ(read_at_least(out.read, record.size()), record);
	write_all(in.write, worked_input.substr(2));
	close(in.write);
	EXPECT_EQ(drain(out.read),
	    as_written(worked_report.substr(prompts.size())));
	close(out.read);
	EXPECT_EQ(program.await_exit(), 0);
	EXPECT_EQ(program.err(), "");
}

#ifndef ROSTER_TARGET_WINDOWS
// A pseudo-terminal: the program's side, its standard input, and the
// test's, where it types.
class terminal {
public:
	terminal()
	{
		char name[128];
		typing_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
		if (typing_ < 0 || grantpt(typing_) != 0 ||
		    unlockpt(typing_) != 0 ||
		    ptsname_r(typing_, name, sizeof name) != 0)
			throw std::runtime_error("no pseudo-terminal");
		program_ = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
		if (program_ < 0)
			throw std::runtime_error("no pseudo-terminal");
		name_ = name;
	}
	~terminal()
	{
		close(program_);
		hang_up();
	}
	terminal(const terminal &) = delete;
	terminal &operator=(const terminal &) = delete;

	int program_side() const { return program_; }
	int typing_side() const { return typing_; }
	// The program's side's path, to open it as another stream.
	const char *name() const { return name_.c_str(); }

	// What the program writes reaches the screen alone, without what
	// is typed.
	void no_echo() const
	{
		termios t{};
		tcgetattr(program_, &t);
		t.c_lflag &= ~static_cast<tcflag_t>(ECHO);
		tcsetattr(program_, TCSANOW, &t);
	}

	// What is typed reaches the program as it comes, not a line at a
	// time, so that it can stop inside a token.
	void raw() const
	{
		termios t{};
		tcgetattr(program_, &t);
		cfmakeraw(&t);
		tcsetattr(program_, TCSANOW, &t);
	}

	// Whether the program waits in a read of the terminal with nothing
	// typed left to read: asleep in the read system call of its
	// standard input, as the kernel shows it, which holds with the
	// program under valgrind or an emulator too.
	bool waited_on(pid_t pid) const
	{
		int unread = 0;
		if (ioctl(program_, FIONREAD, &unread) != 0 || unread != 0)
			return false;
		const std::string proc = "/proc/" + std::to_string(pid);
		const auto in_read = [&proc] {
			std::ifstream call(proc + "/syscall");
			long number = -1;
			std::string fd;
			call >> number >> fd;
			return number == SYS_read && fd == "0x0";
		};
		std::ifstream stat(proc + "/stat");
		std::string field;
		for (int i = 0; i < 3; ++i)
			stat >> field; // the pid, the command, the state
		return in_read() && field == "S" && in_read();
	}

	// Closes the test's side, as when a terminal window closes: a read
	// of the program's side then fails (EIO).
	void hang_up()
	{
		if (typing_ >= 0)
			close(typing_);
		typing_ = -1;
	}

private:
	int typing_ = -1;
	int program_ = -1;
	std::string name_;
};

// An input that gives out (EIO) after these bytes, and what the program
// then writes: the report lines of the records before the one it broke.
struct failing_read {
	const char *where;
	std::string input;
	std::string out;
};

const failing_read inside_the_last_mark{"inside the last mark", "1\n1 A 1 2 34",
    prompts};

// Runs the program on in, which fails as c says once the program has read
// its bytes (made to fail by fail, given the program), and checks that
// the failure is a read error.
template <typename Fail>
void
expect_read_error(const failing_read &c, int in, Fail fail)
{
	SCOPED_TRACE(c.where);
	temp_file out;
	wiring w;
	w.stdout_path = out.path();
	started program(w, in, -1);
	fail(program);
	EXPECT_EQ(program.await_exit(), 1);
	EXPECT_EQ(out.read(), c.out);
	EXPECT_EQ(program.err(),
	    said_line(said::read_error, {"Input/output error"}));
}

// A terminal whose window closes while the program reads a token: the read
// fails, and that is no token's end.
TEST(ProgramStreams, ATerminalThatFailsInsideATokenIsAReadError)
{
	const failing_read cases[] = {inside_the_last_mark,
	    {"inside a name, after a record", "2\n1 A 1 2 3\n2 Ann",
		prompts + "1\tA\t1\t2\t3\t2.00\n"}};
	for (const failing_read &c : cases) {
		terminal tty;
		tty.raw();
		expect_read_error(c, tty.program_side(), [&](started &program) {
			write_all(tty.typing_side(), c.input);
			EXPECT_TRUE(await([&] {
				return tty.waited_on(program.pid());
			})) << "the program never waited for more";
			tty.hang_up();
		});
	}
}
#endif

// From a pipe or a terminal, the program ends once its records are read,
// whatever the writer does next: what was already written or typed past
// them is taken and named, and nothing more is waited for than a moment.
TEST(ProgramStreams, EndsOnceItsRecordsAreReadThoughTheWriterStaysOpen)
{
	// The program reads from in, which the test writes at writer: the
	// records alone, or with one more past the count.
	const auto check = [](const char *from, int in, int writer,
			       const std::string &named) {
		// Through a pipe, a Ctrl-Z byte with nothing after it yet is
		// the old end; at a terminal it is the key that stops a
		// program.
		for (const char *more : {"", "2 B 4 5 6\n", "\x1a"}) {
			if (*more == '\x1a' && std::strcmp(from, "a pipe") != 0)
				continue;
			temp_file out;
			wiring w;
			w.stdout_path = out.path();
			started program(w, in, -1);
			write_all(writer, "1\n1 A 1 2 3\n"s + more);
			EXPECT_EQ(program.await_exit(), 0) << from << more;
			EXPECT_EQ(out.read(),
			    as_written(prompts + "1\tA\t1\t2\t3\t2.00\n"))
			    << from << more;
			EXPECT_EQ(program.err(),
			    as_written(*more == '2' ? named : ""))
			    << from << more;
		}
	};
	const pipe_ends pipe = make_pipe();
	check("a pipe", pipe.read, pipe.write,
	    said_line(said::rest_after_count, {"1", "1", "\"2\"", "3"}));
	close(pipe.read);
	close(pipe.write);
#ifndef ROSTER_TARGET_WINDOWS
	// A terminal passes a line on at its end, as a user types it.
	terminal tty;
	check("a terminal", tty.program_side(), tty.typing_side(),
	    said_line(said::rest_after_count, {"1", "1", "\"2\"", "3"}));
#endif
}

// A record over two lines, ended by a blank, from a writer that stays
// open: whether a cell of it is left over on its line is looked for a
// moment, and the record is read as it is.
TEST(ProgramStreams, LooksForALeftOverCellOnlyAMoment)
{
	const pipe_ends pipe = make_pipe();
	temp_file out;
	wiring w;
	w.stdout_path = out.path();
	started program(w, pipe.read, -1);
	write_all(pipe.write, "1\n1 A\n1 2 3 ");
	EXPECT_EQ(program.await_exit(), 0);
	EXPECT_EQ(out.read(), as_written(prompts + "1\tA\t1\t2\t3\t2.00\n"));
	EXPECT_EQ(program.err(), "");
	close(pipe.read);
	close(pipe.write);
}

// A writer that never stops, as (cat class.txt; yes '') | roster: the look
// past the records ends at its bound, and what it found first is named.
TEST(ProgramStreams, EndsOnceItsRecordsAreReadThoughTheWriterKeepsWriting)
{
	for (const char *more : {"\n", "x\n"}) {
		const pipe_ends pipe = make_pipe();
		temp_file out;
		wiring w;
		w.stdout_path = out.path();
		started program(w, pipe.read, -1);
		close(pipe.read);
		const pid_t writer = fork();
		ASSERT_GE(writer, 0);
		if (writer == 0) {
			// Until the program has gone: then a write fails,
			// or SIGPIPE ends the writer.
			const std::string line = "1\n1 A 1 2 3\n";
			if (::write(pipe.write, line.data(), line.size()) < 0)
				_exit(1);
			while (
			    ::write(pipe.write, more, std::strlen(more)) > 0) {
			}
			_exit(0);
		}
		close(pipe.write);
		EXPECT_EQ(program.await_exit(), 0) << more;
		EXPECT_EQ(out.read(),
		    as_written(prompts + "1\tA\t1\t2\t3\t2.00\n"))
		    << more;
		EXPECT_EQ(program.err(),
		    as_written(*more == 'x' ? said_line(said::rest_after_count,
						  {"1", "1", "\"x\"", "3"}) :
					      ""))
		    << more;
		kill(writer, SIGKILL);
		waitpid(writer, nullptr, 0);
	}
}

#ifndef ROSTER_TARGET_WINDOWS
// What arrives at fd within a short wait, which the shell would read next,
// up to the line typed last, after which nothing is typed.
std::string
read_now(int fd, const std::string &last)
{
	std::string bytes;
	pollfd p{fd, POLLIN, 0};
	while (!bytes.ends_with(last) && poll(&p, 1, 500) > 0) {
		char buf[256];
		const ssize_t got = read(fd, buf, sizeof buf);
		if (got <= 0)
			break;
		bytes.append(buf, static_cast<std::size_t>(got));
	}
	return bytes;
}

// Runs the program at tty in locale, with pasted there before it reads a
// byte of it, output to a file.
outcome
pasted_at(const terminal &tty, const std::string &pasted, const char *locale)
{
	temp_file out;
	wiring w;
	w.stdout_path = out.path();
	w.locale = locale;
	started program(w, tty.program_side(), -1);
	write_all(tty.typing_side(), pasted);
	outcome o;
	o.status = program.await_exit();
	o.out = out.read();
	o.err = program.err();
	return o;
}

// Lines pasted at a terminal in line mode, past the count or past the error
// that stops the roster, are taken and named, so that none reaches the
// shell once the program ends: the shell's next read is what is typed
// next.  White space alone says nothing; a line not yet ended is the
// terminal's, never waited for, and left as it is.  Ctrl-D typed in the
// middle of a line ends the input there, with the cursor after what was
// typed: a line feed on standard error comes before the first message or
// report line, so that neither goes on from it.
TEST(ProgramStreams, WhatIsTypedAheadAtATerminalNeverReachesTheShell)
{
	const struct {
		const char *what;
		std::string pasted;
		std::string out;
		std::string err;
		int status;
		std::string shell_reads; // after "echo next" and a line end
	} cases[] = {
	    {"a record past the count",
		"1\n101 Ann 90 85 77\n102 Ben 60 70 81\n",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		said_line(said::rest_after_count, {"1", "1", "\"102\"", "3"}),
		0, "echo next\n"},
	    {"an error in the first record",
		"2\n101 Ann x 85 77\n102 Ben 60 70 81\n", prompts,
		said_line(said::computer.found, {"1", "101", "2", "\"x\""}) +
		    said_line(said::rest_after_error, {"\"102\"", "3"}),
		1, "echo next\n"},
	    {"an error at the end of its line",
		"2\n101 Ann 90 85 x\n102 Ben 60 70 81\n", prompts,
		said_line(said::english.found, {"1", "101", "2", "\"x\""}) +
		    said_line(said::rest_after_error, {"\"102\"", "3"}),
		1, "echo next\n"},
	    // The rest of the line was typed with the error, not after it.
	    {"an error, and nothing after its line", "2\n101 Ann x 85 77\n",
		prompts,
		said_line(said::computer.found, {"1", "101", "2", "\"x\""}), 1,
		"echo next\n"},
	    {"white space alone", "1\n101 Ann 90 85 77\n  \t\n\n",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n", "", 0,
		"echo next\n"},
	    {"a line not yet ended", "1\n101 Ann 90 85 77\n102 Be",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n", "", 0,
		"102 Beecho next\n"},
	    // More than the terminal holds (4095 bytes): the rest comes in
	    // as the program reads.
	    {"a paste larger than the terminal holds",
		"1\n101 Ann 90 85 77\n" + times(400, "102 Ben 60 70 81\n"),
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		said_line(said::rest_after_count, {"1", "1", "\"102\"", "3"}),
		0, "echo next\n"},
	    {"Ctrl-D after the last mark", "1\n101 Ann 90 85 77\x04\x04",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n", "\n", 0,
		"echo next\n"},
	    {"Ctrl-D inside a record",
		"2\n101 Ann 90 85 77\n102 Ben 60\x04\x04",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		"\n" + said_line(said::math.end, {"2", "102", "3"}), 1,
		"echo next\n"},
	    {"Ctrl-D at the start of a line", "2\n101 Ann 90 85 77\n\x04",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		said_line(said::number.end, {"2"}), 1, "echo next\n"},
	    {"Ctrl-D after a count too high", "99\x04\x04", count_prompt,
		"\n" + said_line(said::too_many, {"1", "99", "50"}), 1,
		"echo next\n"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		terminal tty;
		const outcome o = pasted_at(tty, c.pasted, "C");
		EXPECT_EQ(o.status, c.status);
		EXPECT_EQ(o.out, c.out);
		EXPECT_EQ(o.err, c.err);
		write_all(tty.typing_side(), "echo next\n");
		EXPECT_EQ(read_now(tty.program_side(), "echo next\n"),
		    c.shell_reads);
	}
}

// Rows of a sheet pasted at a terminal, or typed ahead, are named as from
// a file: the row's line and its likely cause, never a shifted record in
// the report.  Each line ends as typed (LF) and as the Enter key ends it
// (CR, which the terminal makes an LF).
TEST(ProgramStreams, RowsPastedAtATerminalAreNamedAsFromAFile)
{
	const std::string zhang = zhang_san_utf8;
	// clang-format off
	const struct {
		const char *what;
		std::string pasted;
		std::string out;
		std::string err;
		int status;
	} cases[] = {
	    {"an empty cell", "2\n101\t" + zhang + "\t90\t\t77\n102\tLi\t60\t70\t81\n", prompts,
		said_line(said::math.empty_before, {"1", "101", "2"}) +
		    said_line(said::rest_after_error, {"\"102\"", "3"}), 1},
	    {"a class of one, an empty cell and a total column", "1\n101\tAnn\t90\t\t77\t167\n", prompts,
		said_line(said::math.empty_before, {"1", "101", "2"}), 1},
	    {"the last row a cell short, a student past the count",
		"2\n101\tAnn\t90\t85\t77\n102\tBen\t\t70\t81\n103\tEve\t59\t60\t60\n",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		said_line(said::row_runs_on, {"2", "102", "3", "4"}), 1},
	    {"a total column", "2\n101\tAnn\t90\t85\t77\t252\n102\tBen\t60\t70\t81\t211\n",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		said_line(said::computer.found, {"2", "252", "3", "\"Ben\""}) +
		    said_line(said::extra_column_after, {"2", "252", "1"}), 1},
	    {"a column of row numbers", "2\n1\t101\tAnn\t90\t85\t77\n2\t102\tBen\t60\t70\t81\n", prompts,
		said_line(said::computer.found, {"1", "1", "2", "\"Ann\""}) +
		    said_line(said::extra_column_before, {"2", "\"101\""}) +
		    said_line(said::rest_after_error, {"\"2\"", "3"}), 1},
	    {"no count line, seat numbers", "1\t" + zhang + "\t90\t85\t77\n2\tLi\t60\t70\t81\n", prompts,
		said_line(said::number.found, {"1", "1", "\"" + zhang + "\""}) +
		    said_line(said::count_line_missing, {"1", "1"}) +
		    said_line(said::rest_after_error, {"\"2\"", "2"}), 1},
	    {"no count line, student numbers", "101\t" + zhang + "\t90\t85\t77\n102\tLi\t60\t70\t81\n", count_prompt,
		said_line(said::too_many, {"1", "101", "50"}) +
		    said_line(said::count_line_missing, {"1", "101"}) +
		    said_line(said::rest_after_error, {"\"102\"", "2"}), 1},
	    {"a header row", "\xe5\xad\xa6\xe5\x8f\xb7\tName\tComputer\n2\n", count_prompt,
		said_line(said::count.found, {"1", "\"\xe5\xad\xa6\xe5\x8f\xb7\""}) +
		    said_line(said::header_row, {"1"}) +
		    said_line(said::rest_after_error, {"\"2\"", "2"}), 1},
	    {"a letter glued to the student number", "1\n101A\t" + zhang + "\t1\t2\t3\n", prompts,
		said_line(said::computer.found, {"1", "101", "2", "\"" + zhang + "\""}) +
		    said_line(said::glued_to_number, {"2", "\"A\""}), 1},
	    {"a name with a blank", "1\n101\tLi Ming\t90\t85\t77\n", prompts,
		said_line(said::computer.found, {"1", "101", "2", "\"Ming\""}) +
		    said_line(said::name_with_blank, {"2", "\"Ming\""}), 1},
	    {"a full-width space that joined a mark to the name", "1\n1 " + zhang + "\xe3\x80\x80" "90 85 77\n", prompts,
		said_line(said::name_took_mark, {"1", "1", "2", "\"" + utf8_shown(zhang) + "<U+3000>90\""}), 1},
	    {"five rows, a count of 3", "3\n" + times(5, "101\tAnn\t90\t85\t77\n"),
		prompts + times(3, "101\tAnn\t90\t85\t77\t84.00\n"),
		said_line(said::same_number, {"2", "101", "3", "1"}) +
		    said_line(said::same_number, {"3", "101", "4", "1"}) +
		    said_line(said::rest_after_count, {"3", "3", "\"101\"", "5"}), 0},
	    {"Ctrl-D in the middle of a row", "2\n101\tAnn\t90\t85\t77\n102\tBen\t60\x04\x04",
		prompts + "101\tAnn\t90\t85\t77\t84.00\n",
		"\n" + said_line(said::math.end, {"2", "102", "3"}), 1},
	};
	// clang-format on
	for (const auto &c : cases)
		for (const char end : {'\n', '\r'}) {
			SCOPED_TRACE(std::string(c.what) +
			    (end == '\r' ? ", Enter" : ""));
			std::string typed = c.pasted;
			std::replace(typed.begin(), typed.end(), '\n', end);
			terminal tty;
			const outcome o = pasted_at(tty, typed, "C.UTF-8");
			EXPECT_EQ(o.status, c.status);
			EXPECT_EQ(o.out, c.out);
			EXPECT_EQ(o.err, c.err);
		}
}
#endif

#ifndef ROSTER_TARGET_WINDOWS
// The prompts are English; at the keyboard, where standard error is the
// screen too, each is followed by a line of what it asks: in her language
// where the catalog has one, in English where the prompt went elsewhere
// (roster > report.txt), and nothing where the prompt showed in English.
// A file or a pipe of the roster is no one typing: nothing is said.
TEST(ProgramStreams, EachPromptSaysWhatItAsksWhereSheTypes)
{
	if (started_by_loader())
		GTEST_SKIP() << "started by the loader, the program finds no "
				"catalog beside its own path";
	const std::string count_means = in_chinese(said::count_prompt_meaning);
	const std::string record_means = in_chinese(
	    said::record_prompt_meaning);
	const std::string report = "101\tAnn\t90\t85\t77\t84.00\n";
	const struct {
		const char *what;
		const char *locale;
		bool report_on_screen;
		std::string screen; // as the program writes it
	} cases[] = {
	    {"Chinese, the report to a file", "zh_CN.UTF-8", false,
		count_means + "\n" + record_means + "\n"},
	    {"Chinese, in GBK", "zh_CN.GBK", false,
		in_gbk(count_means + "\n" + record_means + "\n")},
	    {"Chinese, the report on the screen", "zh_CN.UTF-8", true,
		count_prompt + count_means + "\n" +
		    prompts.substr(count_prompt.size()) + record_means + "\n" +
		    report},
	    {"English, the report to a file", "C", false,
		std::string(said::count_prompt_meaning) + "\n" +
		    said::record_prompt_meaning + "\n"},
	    {"English, the report on the screen", "C", true, prompts + report},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		const std::optional<std::string> path = locale_path(c.locale);
		const std::string locale = c.locale;
		// Where the Language table skips its Chinese rows, and says
		// why: no locale made, a program without its catalog, or a C
		// library without the converter gettext needs into GBK.
		const bool chinese = locale.starts_with("zh_");
		if (!path || (chinese && without_catalog) ||
		    (chinese && converters_missing() &&
			!locale.ends_with(".UTF-8")))
			continue;
		terminal tty;
		tty.no_echo();
		temp_file out;
		wiring w;
		w.locale = c.locale;
		w.locale_path = *path;
		w.program = installed_program;
		w.stdout_path = c.report_on_screen ? tty.name() : out.path();
		w.stderr_path = tty.name();
		started program(w, tty.program_side(), -1);
		write_all(tty.typing_side(), "1\n101 Ann 90 85 77\n");
		EXPECT_EQ(program.await_exit(), 0);
		std::string shown = c.screen;
		// The terminal ends each line written with CR LF.
		for (std::size_t at = 0;
		     (at = shown.find('\n', at)) != std::string::npos; at += 2)
			shown.insert(at, "\r");
		EXPECT_EQ(read_at_least(tty.typing_side(), shown.size()),
		    shown);
		EXPECT_EQ(out.read(),
		    c.report_on_screen ? "" : prompts + report);
	}
}

// A roster read from a file, or a screen that cannot be written: nothing
// of what the prompts ask is said, and the run is what it would be
// without it.
TEST(ProgramStreams, WhatAPromptAsksIsNoPartOfTheRun)
{
	const std::string roster = "1\n101 Ann 90 85 77\n";
	const std::string report = prompts + "101\tAnn\t90\t85\t77\t84.00\n";
	{
		SCOPED_TRACE("a file of the roster, the messages on a screen");
		terminal tty;
		temp_file in;
		in.write(roster);
		temp_file out;
		wiring w;
		w.locale = "C";
		w.stdin_path = in.path();
		w.stdout_path = out.path();
		w.stderr_path = tty.name();
		started program(w, -1, -1);
		EXPECT_EQ(program.await_exit(), 0);
		EXPECT_EQ(out.read(), report);
		pollfd p{tty.typing_side(), POLLIN, 0};
		EXPECT_EQ(poll(&p, 1, 0), 0) << "the screen shows something";
	}
	{
		SCOPED_TRACE("a screen closed after the count's line");
		terminal tty;
		terminal screen;
		temp_file out;
		wiring w;
		w.locale = "C";
		w.stdout_path = out.path();
		w.stderr_path = screen.name();
		started program(w, tty.program_side(), -1);
		ASSERT_TRUE(
		    await([&] { return tty.waited_on(program.pid()); }));
		screen.hang_up();
		write_all(tty.typing_side(), roster);
		EXPECT_EQ(program.await_exit(), 0);
		EXPECT_EQ(out.read(), report);
	}
}
#endif

#ifndef ROSTER_TARGET_WINDOWS
// A regular file that gives out, as a disk with a bad sector does: the
// test's own memory read through /proc/self/mem, a regular file, with the
// roster ending where a page that is not mapped begins, where the read
// fails (EIO).  Inside a token it is no token's end; past the records,
// where the program looks for more, it is a read error all the same.
TEST(ProgramStreams, AFileThatFailsIsAReadErrorWhereverItFails)
{
	const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
	void *pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE,
	    MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	ASSERT_NE(pages, MAP_FAILED);
	char *end = static_cast<char *>(pages) + page;
	ASSERT_EQ(munmap(end, page), 0);
	const failing_read cases[] = {inside_the_last_mark,
	    {"past the records", "1\n1 A 1 2 3\n",
		prompts + "1\tA\t1\t2\t3\t2.00\n"}};
	for (const failing_read &c : cases) {
		char *roster = end - c.input.size();
		std::memcpy(roster, c.input.data(), c.input.size());
		const int in = open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
		ASSERT_GE(in, 0);
		const auto at = reinterpret_cast<std::uintptr_t>(roster);
		ASSERT_EQ(lseek(in, static_cast<off_t>(at), SEEK_SET),
		    static_cast<off_t>(at));
		// The page past the roster fails any read that reaches it.
		expect_read_error(c, in, [](started & /*program*/) {});
		close(in);
	}
	munmap(pages, page);
}
#endif
#endif

} // namespace
