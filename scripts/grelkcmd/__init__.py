"""The commands' driver (scripts/run.sh and the others exec it): README.md says which promise
each module keeps."""
