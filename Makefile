# For those who have make: the README's commands are ./demo and ./test, which need only bash.
.PHONY: demo test sandbox docs-pictures

demo:
	./demo

test:
	./test

sandbox:
	./demo --interactive

# Refreshes the README's pictures from the last ./demo and ./test.
docs-pictures:
	cp build/pictures/sandbox.png docs/sandbox.png
	test ! -f build/pictures/setup-dialog.png || cp build/pictures/setup-dialog.png docs/setup-dialog.png
	test ! -f build/test-output/SandboxProgram.OpensInteractivelyAndDrawsANewObject.png || \
		cp build/test-output/SandboxProgram.OpensInteractivelyAndDrawsANewObject.png \
			docs/sandbox-interactive.png
