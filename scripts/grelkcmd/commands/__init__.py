"""The commands, one module each: what it does, in order, and its declaration (COMMAND: its name,
options, variables, packages and main). REGISTRY is every command by name."""
from . import bench, check_release, debian13, fuzz, release, run, soak, test

REGISTRY = {module.COMMAND.name: module.COMMAND for module in (run, test, bench, release, soak, fuzz, check_release,
                                                                debian13)}
