# The two commands of the README: `make run` and `make test`.
# Both install what is missing, then build incrementally.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
RUN_ARGS   ?=

PREFIX     ?= /usr/local

# What building and running the game need (`make run`, `make install`) ...
RUN_PACKAGES = cmake ninja-build g++ pkg-config make \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libfontconfig-dev \
  libpugixml-dev nlohmann-json3-dev libssl-dev openssl libcurl4-openssl-dev libzip-dev \
  fonts-dejavu-core
# ... and what the tests and benchmarks add (`make test`, `make bench`): the test
# libraries, the test servers' Python, the bundle tools and the install checks.
TEST_PACKAGES = libgtest-dev libgmock-dev libbenchmark-dev python3 zip \
  desktop-file-utils appstream man-db

# Only for running the fuzz entries under libFuzzer (make fuzz); make test builds and
# runs them with g++ and its own driver.
FUZZ_PACKAGES = clang libclang-rt-14-dev

# The window benchmark (bench/window) runs the real game on a virtual display.
WINDOW_BENCH_PACKAGES = xvfb xdotool x11-apps imagemagick x11-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test deps deps-test fuzz-deps fuzz build build-asan build-tests bench bench-solver bench-window window-deps sheet clean install

# Installs the Debian packages of $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

# One fuzz entry under libFuzzer: make fuzz FUZZ=deal SECONDS=600 (see fuzz/run.sh).
FUZZ    ?= records
SECONDS ?= 60
fuzz: fuzz-deps
	JOBS=$(JOBS) fuzz/run.sh $(FUZZ) $(SECONDS)

deps:
	$(call install_missing,$(RUN_PACKAGES))

deps-test: deps
	$(call install_missing,$(TEST_PACKAGES))

# A fresh build folder builds the game and its tools only; `make test` turns the
# tests and benchmarks on in the same folder.

window-deps:
	$(call install_missing,$(WINDOW_BENCH_PACKAGES))

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARDMERE_TESTS=OFF -DCARDMERE_BENCH=OFF

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARDMERE_SANITIZE=ON -DCARDMERE_BENCH=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-tests: deps-test $(BUILD)/build.ninja
	@grep -q '^CARDMERE_TESTS:BOOL=ON' $(BUILD)/CMakeCache.txt && grep -q '^CARDMERE_BENCH:BOOL=ON' $(BUILD)/CMakeCache.txt \
	  || cmake -S . -B $(BUILD) -DCARDMERE_TESTS=ON -DCARDMERE_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps-test $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/m/src_app/cardmere $(RUN_ARGS)

# The game, its tools, assets, desktop entry, icon, metadata and manual pages under
# PREFIX (DESTDIR=... stages them for a package).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# Then the browser build, played by touch in headless Chromium (check-web); WEB_TEST=0
# leaves it out.
WEB_TEST ?= 1
test: build-tests build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)
ifneq ($(WEB_TEST),0)
	$(MAKE) --no-print-directory check-web
endif

# Every benchmark but the solver's, which has its own longer run (bench-solver).
bench: build-tests
	@for b in $(BUILD)/m/bench_*/bench_*; do \
	  case "$$b" in *bench_solver) continue ;; esac; \
	  [ -x "$$b" ] && echo "== $$b" && "$$b" || true; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)

# Review pictures of every sprite and of the composed card faces (no display needed).
sheet: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target sheet
	SDL_VIDEODRIVER=dummy ./$(BUILD)/m/tools_sheet/sheet --assets assets --out $(BUILD)/sheets

# The cross-promotion catalogue of the built-in file server (assets/server/<store>/
# moregameconfig and moregamedata), rebuilt from tools/catalogue; commit the result.
.PHONY: catalogue
catalogue: deps-test
	python3 tools/catalogue/catalogue.py

# Idle CPU, frames during a card flight and time to the first frame, in a real window
# under Xvfb (see bench/window/README.md).
bench-window: build window-deps
	python3 bench/window/window_bench.py --build $(BUILD)

bench-solver: build-tests
	./$(BUILD)/m/bench_solver/bench_solver

# The game for the browser (see the README): Emscripten and the libraries from Debian's
# sources on first use (cached under $XDG_CACHE_HOME/cardmere/web-deps), then the game.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
WEB_JOBS  ?= $(JOBS)
# npm installs the browser driver (check-web); a Node.js that brings its own npm keeps it.
WEB_PACKAGES = emscripten dpkg-dev cmake ninja-build pkg-config python3 chromium nodejs \
  $(if $(shell command -v npm),,npm)
EMSCRIPTEN_TOOLCHAIN = /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's JavaScript tools need Debian's node modules, also under another node.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: web web-deps serve-web check-web clean-web

web-deps:
	$(call install_missing,$(WEB_PACKAGES))
	JOBS=$(WEB_JOBS) tools/web/build-deps.sh

web: web-deps
	$(WEB_ENV) cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DCARDMERE_TESTS=OFF -DCARDMERE_BENCH=OFF -DCARDMERE_WEB_PREFIX="$$(tools/web/build-deps.sh --prefix)" >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(WEB_JOBS) --target cardmere_web
	@echo "The page is in $(WEB_BUILD)/site/ (make serve-web to play it here)."

serve-web: web
	python3 tools/web/serve.py --directory $(WEB_BUILD)/site --port $(WEB_PORT)

# The page in headless Chromium at a phone's size, touch on: console, first frame, idle CPU,
# a game played by touch, reload, portrait, offline, screenshots (tools/web/check-page.cjs);
# then the live analysis in slices: frame times during a long one (seed 37, a lost deal
# that takes over a second) and the demo of a winnable deal (seed 1).
check-web: web
	tools/web/check-web.sh $(WEB_BUILD)/site $(WEB_BUILD)/check.png 844x390 --touch --play
	tools/web/check-web.sh $(WEB_BUILD)/site $(WEB_BUILD)/check-analysis.png 844x390 --touch --analysis --seed=37
	tools/web/check-web.sh $(WEB_BUILD)/site $(WEB_BUILD)/check-demo.png 844x390 --touch --analysis --seed=1

clean-web:
	rm -rf $(WEB_BUILD)
