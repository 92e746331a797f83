// The scene content is built here.
