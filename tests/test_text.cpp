// Lines composed for writing.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#include <random>
#include <string>

#include "text.h"

namespace {

std::string
text(const text_line &l)
{
	return {l.bytes, l.len};
}

TEST(TextLine, ComposesPiecesInOrder)
{
	text_line l;
	add(&l, "roster: ");
	add_number(&l, -7);
	add_byte(&l, '\t');
	add(&l, "\0\n", 2);
	EXPECT_EQ(text(l), std::string("roster: -7\t\0\n", 13));
}

// A line that would not fit keeps what does and never runs past its
// buffer, whichever way the pieces come; full to the last byte, it takes
// no more, and keeps that last byte.
TEST(TextLine, DropsWhatDoesNotFit)
{
	const std::string big(sizeof text_line::bytes + 10, 'a');
	text_line l;
	add(&l, "b");
	add(&l, big.c_str());
	EXPECT_EQ(text(l), "b" + big.substr(0, sizeof l.bytes - 1));
	add_number(&l, 5);
	add(&l, "c");
	add_byte(&l, 'd');
	EXPECT_EQ(text(l), "b" + big.substr(0, sizeof l.bytes - 1));
}

std::string
printed(const char *format, auto v)
{
	char b[512];
	const int n = std::snprintf(b, sizeof b, format, v);
	return {b, static_cast<std::size_t>(n)};
}

std::string
average_text(long long sum)
{
	text_line l;
	add_average(&l, static_cast<double>(sum) / 3.0);
	return text(l);
}

TEST(TextLine, NumbersAreAsPrintfPrintsThem)
{
	for (const long long n : {0LL, 7LL, -7LL, 10LL, 2147483647LL,
		 -2147483648LL, LLONG_MAX, LLONG_MIN}) {
		text_line l;
		add_number(&l, n);
		EXPECT_EQ(text(l), printed("%lld", n));
	}
}

// An average is printed as printf's %.2f prints the sum over 3.0: every
// sum of three 32-bit marks at both ends of their range and around zero,
// and a sample of those between.
TEST(TextLine, AveragesAreAsPrintfRoundsThem)
{
	constexpr long long lowest = 3LL * INT_MIN;
	constexpr long long highest = 3LL * INT_MAX;
	constexpr long long span = 100000;
	const auto check_from = [](long long first) {
		for (long long sum = first; sum < first + span; ++sum)
			ASSERT_EQ(average_text(sum),
			    printed("%.2f", static_cast<double>(sum) / 3.0))
			    << sum;
	};
	check_from(lowest);
	check_from(-span / 2);
	check_from(highest - span + 1);
	std::mt19937_64 random(20261213);
	std::uniform_int_distribution<long long> any_sum(lowest, highest);
	for (int k = 0; k < 300000; ++k) {
		const long long sum = any_sum(random);
		ASSERT_EQ(average_text(sum),
		    printed("%.2f", static_cast<double>(sum) / 3.0))
		    << sum;
	}
}

#ifndef _WIN32
// A line that only guides, written to a standard error that fails (a full
// disk here): the write fails, and leaves neither a cause to report nor
// the stream's error flag behind.
TEST(TextLine, AWriteAsideThatFailsLeavesNoMark)
{
	const int saved = dup(STDERR_FILENO);
	const int full = open("/dev/full", O_WRONLY);
	ASSERT_GE(full, 0);
	ASSERT_EQ(dup2(full, STDERR_FILENO), STDERR_FILENO);
	text_line l;
	add(&l, "type how many students there are:\n");
	errno = 0;
	write_aside(stderr, l);
	const int failure = errno;
	const int remembered = write_error_of(stderr);
	const bool flagged = std::ferror(stderr) != 0;
	dup2(saved, STDERR_FILENO);
	close(saved);
	close(full);
	EXPECT_EQ(failure, ENOSPC);
	EXPECT_EQ(remembered, 0);
	EXPECT_FALSE(flagged);
}
#endif

} // namespace
