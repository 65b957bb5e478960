# The two commands of the project: `make play` and `make test`.
# Both install the Debian packages the build needs when they are missing (as root; otherwise
# they print the one apt-get line to run), then build the release configuration.

PACKAGES := cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libfmt-dev \
            libcli11-dev libglm-dev libgtest-dev libgmock-dev libbenchmark-dev \
            libsdl2-dev libsdl2-ttf-dev zlib1g-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth clang-format python3
PRESET ?= release

.PHONY: play test build deps bench clean format

deps:
	@missing=""; for p in $(PACKAGES); do \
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

test: build
	@ctest --preset $(PRESET)

play: build
	@./build/bin/quillenmoor play

format:
	@clang-format -i --style=file $$(git ls-files '*.cpp' '*.h')

bench: build
	@./build/bin/quill_bench

clean:
	rm -rf build build-debug build-asan
