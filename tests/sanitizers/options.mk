# The run-time options of the sanitizer builds (make asan, make tsan), read by the
# Makefile. SANITIZER_FILES is this folder. Every report ends the program with a
# failure; the suppressions name only libraries of the system.
ASAN_TEST_ENV := \
  ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:check_initialization_order=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(SANITIZER_FILES)/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# die_after_fork=0: the tests that start a window manager do it through QProcess from a
# threaded program, and the child only runs exec.
TSAN_TEST_ENV := \
  TSAN_OPTIONS=suppressions=$(SANITIZER_FILES)/tsan.supp:halt_on_error=1:second_deadlock_stack=1:print_suppressions=0:die_after_fork=0
