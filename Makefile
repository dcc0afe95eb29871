# Wraps CMake: `make test` (sanitized build + every test), `make run`
# (release build, starts the editor; FILE=path opens a file), `make bench`,
# `make fuzz` (libFuzzer, bounded time).
JOBS    ?= $(shell nproc)
FILE    ?=
FUZZ_SECONDS ?= 60
CMAKE   := cmake -G Ninja -Wno-dev

.PHONY: all deps test run release bench fuzz clean

all: release

deps:
	@bash tools/install-deps.sh

# The leak check skips thread-local storage: with this C library it misreads
# the storage of libraries opened at run time (Qt's image plug-ins) and the
# check itself crashes. Skipping it can only add reports, never hide one.
test: deps
	@$(CMAKE) -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DPALIMPA_SANITIZE=ON \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" >/dev/null
	cmake --build build/test -j $(JOBS)
	cd build/test && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 \
	  LSAN_OPTIONS=use_tls=0:suppressions=$(CURDIR)/tools/lsan.supp \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

release: deps
	@$(CMAKE) -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DPALIMPA_TESTS=OFF >/dev/null
	cmake --build build/release -j $(JOBS) --target palimpa

run: release
	./build/release/app/palimpa $(FILE)

bench: deps
	@$(CMAKE) -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DPALIMPA_TESTS=OFF -DPALIMPA_BENCH=ON >/dev/null
	cmake --build build/bench -j $(JOBS)
	bash bench/run.sh build/bench/bench

fuzz: deps
	@CC=clang CXX=clang++ $(CMAKE) -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALIMPA_FUZZ=ON >/dev/null
	cmake --build build/fuzz -j $(JOBS) --target $$(cd build/fuzz && ninja -t targets all | grep -o '^fuzz_[a-z_0-9]*' | sort -u | tr '\n' ' ')
	bash tests/fuzz/run.sh build/fuzz/tests/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
