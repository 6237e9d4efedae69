// The module's translation unit of its own; its exports live with the layers that define them.
