# The two commands of the README. Each installs what is missing first.
.PHONY: demo test build

build:
	bash scripts/setup.sh
	cmake --preset default >/dev/null
	cmake --build --preset default

demo: build
	xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run-demo-on-display.sh

test:
	bash scripts/test.sh
