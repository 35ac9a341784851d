# The two commands a user needs: `make run` and `make check`.
BUILD    ?= build
ASAN     ?= build-asan
GENERATOR = -G Ninja

.PHONY: all setup run check test asan bench clean
all: $(BUILD)/build.ninja
	cmake --build $(BUILD)

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN)/build.ninja:
	cmake -S . -B $(ASAN) $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DTQ_SANITIZE=ON -DTQ_BENCH=OFF

setup:
	@scripts/setup.sh

# Runs the program in the folder make was started from (make -C keeps it).
run: setup all
	cd "$(CURDIR)" && "$(CURDIR)/$(BUILD)/tarquenel"

test: all
	ctest --test-dir $(BUILD) --output-on-failure -j4

asan: $(ASAN)/build.ninja
	cmake --build $(ASAN)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --test-dir $(ASAN) --output-on-failure -j4

check: setup
	$(MAKE) test
	$(MAKE) asan

bench: all
	$(BUILD)/bench/tq_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

clean:
	rm -rf $(BUILD) $(ASAN)
