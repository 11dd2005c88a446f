# The two commands of the README: `make run` and `make test`.
# Both install what is missing, then build incrementally.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
RUN_ARGS   ?=

PACKAGES = cmake ninja-build g++ pkg-config make \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libpugixml-dev nlohmann-json3-dev libssl-dev openssl libcurl4-openssl-dev libzip-dev \
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core python3 zip

# The window benchmark (bench/window) runs the real game on a virtual display.
WINDOW_BENCH_PACKAGES = xvfb xdotool x11-apps imagemagick x11-utils

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test deps build build-asan bench bench-solver bench-window window-deps sheet clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi

window-deps:
	@missing=$$(for p in $(WINDOW_BENCH_PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCARDMERE_SANITIZE=ON -DCARDMERE_BENCH=OFF

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

run: build
	./$(BUILD)/m/src_app/cardmere $(RUN_ARGS)

test: build build-asan
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Every benchmark but the solver's, which has its own longer run (bench-solver).
bench: build
	@for b in $(BUILD)/m/bench_*/bench_*; do \
	  case "$$b" in *bench_solver) continue ;; esac; \
	  [ -x "$$b" ] && echo "== $$b" && "$$b" || true; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Review pictures of every sprite and of the composed card faces (no display needed).
sheet: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target sheet
	SDL_VIDEODRIVER=dummy ./$(BUILD)/m/tools_sheet/sheet --assets assets --out $(BUILD)/sheets

# The cross-promotion catalogue of the built-in file server (assets/server/<store>/
# moregameconfig and moregamedata), rebuilt from tools/catalogue; commit the result.
.PHONY: catalogue
catalogue: deps
	python3 tools/catalogue/catalogue.py

# Idle CPU, frames during a card flight and time to the first frame, in a real window
# under Xvfb (see bench/window/README.md).
bench-window: build window-deps
	python3 bench/window/window_bench.py --build $(BUILD)

bench-solver: build
	./$(BUILD)/m/bench_solver/bench_solver
