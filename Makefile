# Shortcuts for ./dev.sh
.PHONY: run test sanitize build
run test sanitize build:
	./dev.sh $@
