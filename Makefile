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

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: run test deps build build-asan bench bench-solver sheet clean

# $(call install-missing,PACKAGES)
define install-missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing: $$missing"; \
	  $(SUDO) apt-get update -q && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -q $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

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
	rm -rf $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)

# Review pictures of every sprite and of the composed card faces (no display needed).
sheet: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target sheet
	SDL_VIDEODRIVER=dummy ./$(BUILD)/m/tools_sheet/sheet --assets assets --out $(BUILD)/sheets

# The cross-promotion catalogue of the built-in file server (assets/server/<store>/
# moregameconfig and moregamedata), rebuilt from tools/catalogue; commit the result.
.PHONY: catalogue
catalogue: deps
	python3 tools/catalogue/catalogue.py

bench-solver: build
	./$(BUILD)/m/bench_solver/bench_solver

# The game for the browser (see the README): Emscripten and the libraries from Debian's
# sources on first use (cached under $XDG_CACHE_HOME/cardmere/web-deps), then the game.
WEB_BUILD ?= build-web
WEB_PORT  ?= 8080
WEB_JOBS  ?= 4
WEB_PACKAGES = emscripten dpkg-dev cmake ninja-build pkg-config python3 fonts-dejavu-core chromium
EMSCRIPTEN_TOOLCHAIN = /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
# emcc's JavaScript tools need Debian's node modules, also under another node.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}

.PHONY: web web-deps serve-web check-web clean-web

web-deps:
	$(call install-missing,$(WEB_PACKAGES))
	JOBS=$(WEB_JOBS) tools/web/build-deps.sh

web: web-deps
	$(WEB_ENV) cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=$(EMSCRIPTEN_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=Release -DCARDMERE_BENCH=OFF -DCARDMERE_WEB_PREFIX="$$(tools/web/build-deps.sh --prefix)" >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(WEB_JOBS) --target cardmere_web
	@echo "The page is in $(WEB_BUILD)/site/ (make serve-web to play it here)."

serve-web: web
	python3 tools/web/serve.py --directory $(WEB_BUILD)/site --port $(WEB_PORT)

# The page in headless Chromium at a phone's size, touch on: console, first frame, screenshot.
check-web: web
	tools/web/check-web.sh $(WEB_BUILD)/site $(WEB_BUILD)/check.png 844x390 --touch

clean-web:
	rm -rf $(WEB_BUILD)
