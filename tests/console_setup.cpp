// Leaves the console it runs at set up as some shells and tools leave it,
// for the program started after it at the same console (the terminal
// tests under wine):
//
//   console_setup output CP  the output code page alone, as PowerShell's
//                            [Console]::OutputEncoding does; chcp sets both
//   console_setup raw        line input off, and with it the echo, which
//                            Windows gives only with line input
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <windows.h>

int
main(int argc, char **argv)
{
	bool ok = false;
	if (argc == 3 && std::strcmp(argv[1], "output") == 0) {
		const auto cp = static_cast<UINT>(
		    std::strtoul(argv[2], nullptr, 10));
		ok = SetConsoleOutputCP(cp) != 0 && GetConsoleOutputCP() == cp;
	} else if (argc == 2 && std::strcmp(argv[1], "raw") == 0) {
		HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
		DWORD mode = 0;
		ok = GetConsoleMode(in, &mode) != 0 &&
		    SetConsoleMode(in,
			mode &
			    ~static_cast<DWORD>(
				ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT)) != 0;
	} else {
		std::fputs("usage: console_setup output CP | raw\n", stderr);
		return 2;
	}
	if (!ok)
		std::fprintf(stderr, "console_setup: failed (error %lu)\n",
		    GetLastError());
	return ok ? 0 : 1;
}
