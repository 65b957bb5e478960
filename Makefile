# The commands of the project: `make play`, `make web` and `make test`.
# They install the Debian packages the build needs when they are missing (as root; otherwise
# they print the one apt-get line to run), then build the release configuration; `make web`
# and `make test` also build the page (build-web/site/), with the WebAssembly libraries built
# once from Debian's sources into the cache folder (web/build-deps.sh).

PACKAGES := cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libfmt-dev \
            libcli11-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev \
            libsdl2-dev libsdl2-ttf-dev zlib1g-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth clang-format python3
# The page and its tests: the WebAssembly toolchain, what building the libraries from Debian's
# sources needs, clang for the second desktop build, and the browser the tests drive.
WEB_PACKAGES := clang emscripten dpkg-dev tcl nodejs chromium
PRESET ?= release
PORT ?= 8080
# Emscripten's JavaScript tools find their modules (acorn) in Debian's folder under this node.
export NODE_PATH ?= /usr/share/nodejs

.PHONY: play test build deps web-deps install-packages bench clean format web web-build web-node clang

deps:
	@$(MAKE) --no-print-directory install-packages WANT="$(PACKAGES)"

web-deps: deps
	@$(MAKE) --no-print-directory install-packages WANT="$(WEB_PACKAGES)"

install-packages:
	@missing=""; for p in $(WANT); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing >/dev/null || exit 1; \
	  else \
	    echo "sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# The page: libraries from the cache (built there on first use), then the site.
web-build: web-deps
	@prefix="$$(web/build-deps.sh)" && cmake --preset web -DQUILL_WASM_PREFIX="$$prefix" >/dev/null
	@cmake --build --preset web

web: web-build
	@node web/serve.mjs build-web/site $(PORT)

# The browser tests' driver, pinned by web/package-lock.json; it uses the machine's Chromium.
web-node: web-deps
	@command -v npm >/dev/null || $(MAKE) --no-print-directory install-packages WANT=npm
	@[ -f web/node_modules/.package-lock.json ] && cmp -s web/package-lock.json web/node_modules/.lock-copy || \
	  { (cd web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) && \
	    cp web/package-lock.json web/node_modules/.lock-copy; }

# The desktop game built with clang as well, so what only one compiler accepts is caught.
clang: web-deps
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang --target quillenmoor

test: build web-build web-node clang
	@ctest --preset $(PRESET)

play: build
	@./build/bin/quillenmoor play

format:
	@clang-format -i --style=file $$(git ls-files '*.cpp' '*.h')

bench: build
	@./build/bin/quill_bench

clean:
	rm -rf build build-debug build-asan build-clang build-web
