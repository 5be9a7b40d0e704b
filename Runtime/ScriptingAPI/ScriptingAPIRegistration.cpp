// The engine's script classes register their records with the script runtime when first named.
