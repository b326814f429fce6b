"""One module per command, each with main(session, arguments)."""
