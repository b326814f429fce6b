"""The commands' driver (scripts/run.sh and the others exec it): docs/commands.md says which promise
each module keeps."""
