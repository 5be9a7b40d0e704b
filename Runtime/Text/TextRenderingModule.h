#pragma once
// The text module: its start fills frame slot 23 (the text mesh cache purge) and hands the cache flush to the
// level load; its clean-up takes them back and flushes the cache. Registered with the module callbacks.
void RegisterTextRenderingModule();
void InitializeTextRenderingModule();
void CleanupTextRenderingModule();
