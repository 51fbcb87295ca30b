// The framework library; its units are added beside this file.
