"""The services the stand-in answers for, one module each."""
