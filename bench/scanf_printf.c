/*
 * The same job done the plain C way, as a yardstick for roster: the
 * prompts with puts, the count and each record read with scanf, and each
 * report line written with printf.  Nothing is checked, as in a first
 * program; the benchmark's roster is well formed.
 */
#include <stdio.h>

#define Maxsize 50

struct student {
	int num;
	char name[10];
	int computer;
	int math;
	int english;
	double avg;
};

int
main(void)
{
	static struct student s[Maxsize];
	int n = 0;
	int i;

	puts("please enter the number of the student:");
	if (scanf("%d", &n) != 1 || n > Maxsize)
		return 1;
	puts("please enter the information of the student:");
	for (i = 0; i < n; i++)
		if (scanf("%d %9s %d %d %d", &s[i].num, s[i].name,
		    &s[i].computer, &s[i].math, &s[i].english) != 5)
			return 1;
	for (i = 0; i < n; i++)
		s[i].avg = (s[i].computer + s[i].math + s[i].english) / 3.0;
	for (i = 0; i < n; i++)
		printf("%d\t%s\t%d\t%d\t%d\t%.2f\n", s[i].num, s[i].name,
		    s[i].computer, s[i].math, s[i].english, s[i].avg);
	return 0;
}
