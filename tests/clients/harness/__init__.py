"""Checks that generated model code is accepted by the real compilers and
accepts the very sample it was generated from."""
