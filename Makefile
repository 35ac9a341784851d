# The two commands a user needs: `make run` and `make check`.
BUILD    ?= build
ASAN     ?= build-asan
FUZZ     ?= build-fuzz
# Seconds each fuzzer runs in `make fuzz` (all run at once).
FUZZ_SECONDS ?= 15
GENERATOR = -G Ninja
# make install / make uninstall: where to (DESTDIR, if set, is put in front).
PREFIX   ?= /usr/local

.PHONY: all setup setup-tests tests-configured bench-configured run check test asan fuzz bench install uninstall deb clean
all: $(BUILD)/build.ninja
	cmake --build $(BUILD)

# The program alone; without its packages, one line says how to get them.
$(BUILD)/build.ninja:
	@scripts/setup.sh --check
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

# The tests and benchmarks are opt-in in CMake: these switch them on.
tests-configured: $(BUILD)/build.ninja
	@scripts/setup.sh --check --tests
	@grep -q '^TQ_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DTQ_TESTS=ON
bench-configured: $(BUILD)/build.ninja
	@scripts/setup.sh --check --tests
	@grep -q '^TQ_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DTQ_BENCH=ON

$(ASAN)/build.ninja:
	@scripts/setup.sh --check --tests
	cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_TESTS=ON

$(FUZZ)/build.ninja:
	@scripts/setup.sh --check --tests
	cmake -S . -B $(FUZZ) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
		-DTQ_FUZZ=ON

setup:
	@scripts/setup.sh

setup-tests:
	@scripts/setup.sh --tests

# Runs the program in this folder (with make -C, in the folder -C names), so
# its data files are the ones here; run build/tarquenel from a data folder.
run: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) --target tarquenel tarquenel-window
	"$(CURDIR)/$(BUILD)/tarquenel"

test: tests-configured
	cmake --build $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j4

asan: $(ASAN)/build.ninja
	cmake --build $(ASAN)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN) --output-on-failure -j4

# The fuzzers (libFuzzer, clang) run briefly from their seed corpora in fuzz/corpus.
fuzz: $(FUZZ)/build.ninja
	cmake --build $(FUZZ) --target tq_fuzzers
	fuzz/run.sh $(FUZZ) $(FUZZ_SECONDS)

check: setup-tests
	$(MAKE) test
	$(MAKE) asan
	$(MAKE) fuzz

# The benchmark suite, then start-up and key to screen of the real program on
# a pseudo-terminal that answers as a sixel, kitty, plain or silent terminal.
bench: setup-tests bench-configured
	cmake --build $(BUILD)
	$(BUILD)/bench/tq_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	$(BUILD)/bench/tq_pty_bench

# make install PREFIX=... DESTDIR=...; make uninstall with the same two
# removes what that install put there, and the folders it made.
install: all
	scripts/install.sh install $(BUILD) "$(PREFIX)"

uninstall:
	scripts/install.sh uninstall $(BUILD) "$(PREFIX)"

# build/package/tarquenel_VERSION_ARCH.deb; install it with
# apt install ./build/package/tarquenel_*.deb
deb: all
	@command -v dpkg-shlibdeps >/dev/null || { echo "make deb needs dpkg-shlibdeps: sudo apt-get install dpkg-dev" >&2; exit 1; }
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ)
