# The two commands of the README. Each installs what is missing first.
.PHONY: demo test build docs-pictures

build:
	bash scripts/setup.sh
	cmake --preset default >/dev/null
	cmake --build --preset default

demo: build
	xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/run-demo-on-display.sh

test:
	bash scripts/test.sh

# Refreshes the README's pictures from the last `make demo`.
docs-pictures:
	cp build/pictures/sandbox.png docs/sandbox.png
	test ! -f build/pictures/setup-dialog.png || cp build/pictures/setup-dialog.png docs/setup-dialog.png
	test ! -f build/pictures/sandbox_interactive.png || \
		cp build/pictures/sandbox_interactive.png docs/sandbox-interactive.png
