// A translation unit for the libraries of the layering check.
